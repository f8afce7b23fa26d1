// hooks.cpp: the unit tests run with the same upward calls the editor
// installs at start-up, so a low module behaves as it does in the editor.
#include "core/startup.h"

namespace {

const int installed = (wej::installhooks(), 1);

}  // namespace
