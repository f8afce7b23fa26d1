// The shipped manual, data/wejhelp.htm: well-formed HTML (a small checker
// here: tags nest and close, attributes are quoted, text holds no bare "<"
// or unknown "&"), a table of contents whose links reach every topic, and
// text lines the viewer shows whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../keys/keyfiles_fixture.h"
#include "tools/manual.h"

namespace {

std::string
manualText()
{
    std::ifstream in(keystest::datafile("wejhelp.htm"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string>
manualLines()
{
    std::vector<std::string> lines;
    std::istringstream in(manualText());
    std::string l;
    while (std::getline(in, l))
        lines.push_back(l);
    return lines;
}

// ---------------------------------------------------------------- HTML

const std::set<std::string> voidElements = {"meta", "br", "hr", "img", "link", "input"};
const std::set<std::string> entities = {"&lt;", "&gt;", "&amp;", "&quot;"};

struct Html {
    std::vector<std::string> errors;
    std::vector<std::string> names;  // <a name="..."> in order
    std::vector<std::string> links;  // <a href="#..."> targets, %20 decoded
};

std::string
decodeFragment(std::string s)
{
    for (size_t p; (p = s.find("%20")) != std::string::npos;)
        s.replace(p, 3, " ");
    return s;
}

// Attributes of a start tag: name="value" pairs; a value must be quoted.
bool
attributes(const std::string &s, std::map<std::string, std::string> &out)
{
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            i++;
        if (i >= s.size())
            break;
        size_t n = i;
        while (n < s.size() && (std::isalnum(static_cast<unsigned char>(s[n])) || s[n] == '-'))
            n++;
        if (n == i)
            return false;
        std::string name = s.substr(i, n - i);
        if (n >= s.size() || s[n] != '=') {  // a bare attribute
            out[name] = "";
            i = n;
            continue;
        }
        if (n + 1 >= s.size() || s[n + 1] != '"')
            return false;
        size_t e = s.find('"', n + 2);
        if (e == std::string::npos)
            return false;
        out[name] = s.substr(n + 2, e - n - 2);
        i = e + 1;
    }
    return true;
}

void
checkText(Html &h, const std::string &text, int line)
{
    for (size_t p = text.find('&'); p != std::string::npos; p = text.find('&', p + 1)) {
        size_t e = text.find(';', p);
        if (e == std::string::npos || !entities.count(text.substr(p, e - p + 1)))
            h.errors.push_back("line " + std::to_string(line) + ": bare &");
    }
}

Html
checkHtml(const std::string &doc)
{
    Html h;
    std::vector<std::string> open;
    int line = 1;
    size_t i = 0;
    auto err = [&](const std::string &what) { h.errors.push_back("line " + std::to_string(line) + ": " + what); };
    while (i < doc.size()) {
        size_t lt = doc.find('<', i);
        std::string text = doc.substr(i, lt == std::string::npos ? std::string::npos : lt - i);
        checkText(h, text, line);
        for (char c : text)
            line += c == '\n';
        if (lt == std::string::npos)
            break;
        if (doc.compare(lt, 4, "<!--") == 0) {
            size_t e = doc.find("-->", lt + 4);
            if (e == std::string::npos) {
                err("unclosed comment");
                break;
            }
            for (size_t k = lt; k < e; k++)
                line += doc[k] == '\n';
            i = e + 3;
            continue;
        }
        size_t gt = doc.find('>', lt);
        if (gt == std::string::npos || doc.substr(lt + 1, gt - lt - 1).find('<') != std::string::npos) {
            err("a bare < or an unclosed tag");
            i = lt + 1;
            continue;
        }
        std::string tag = doc.substr(lt + 1, gt - lt - 1);
        i = gt + 1;
        if (tag.rfind("!DOCTYPE html", 0) == 0)
            continue;
        bool closing = !tag.empty() && tag[0] == '/';
        size_t n = closing ? 1 : 0;
        size_t e = n;
        while (e < tag.size() && std::isalnum(static_cast<unsigned char>(tag[e])))
            e++;
        std::string name = tag.substr(n, e - n);
        if (name.empty() || std::any_of(name.begin(), name.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); })) {
            err("bad tag <" + tag + ">");
            continue;
        }
        if (closing) {
            if (open.empty() || open.back() != name)
                err("</" + name + "> closes " + (open.empty() ? std::string("nothing") : "<" + open.back() + ">"));
            else
                open.pop_back();
            continue;
        }
        std::map<std::string, std::string> attrs;
        if (!attributes(tag.substr(e), attrs))
            err("unquoted or bad attribute in <" + tag + ">");
        if (name == "a" && attrs.count("name"))
            h.names.push_back(attrs["name"]);
        if (name == "a" && attrs.count("href") && attrs["href"].rfind("#", 0) == 0)
            h.links.push_back(decodeFragment(attrs["href"].substr(1)));
        if (!voidElements.count(name))
            open.push_back(name);
    }
    if (!open.empty())
        h.errors.push_back("unclosed <" + open.back() + ">");
    return h;
}

// The checker itself finds the faults it is there for.
TEST(ManualFile, TheCheckerFindsFaults)
{
    struct Case {
        const char *name, *doc;
        bool ok;
    };
    const Case cases[] = {
        {"good", "<html><body><p>a &amp; b &lt; c</p><br></body></html>", true},
        {"unclosed", "<html><body><p>a</body></html>", false},
        {"crossed", "<html><b><i>a</b></i></html>", false},
        {"bare less-than", "<html>a < b</html>", false},
        {"bare ampersand", "<html>a & b</html>", false},
        {"unquoted attribute", "<html><a name=x>a</a></html>", false},
        {"upper-case tag", "<html><P>a</P></html>", false},
        {"unclosed comment", "<html><!-- a </html>", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkHtml(c.doc).errors.empty(), c.ok);
    }
}

TEST(ManualFile, IsWellFormedWithAContentsTableThatReachesEveryTopic)
{
    Html h = checkHtml(manualText());
    for (const std::string &e : h.errors)
        ADD_FAILURE() << e;
    ASSERT_GE(h.names.size(), 20u);
    std::set<std::string> names(h.names.begin(), h.names.end());
    EXPECT_EQ(names.size(), h.names.size()) << "a topic name is used twice";
    std::set<std::string> links(h.links.begin(), h.links.end());
    for (const std::string &n : h.names)
        EXPECT_TRUE(links.count(n)) << "no link to topic " << n;
    for (const std::string &l : h.links)
        EXPECT_TRUE(names.count(l)) << "a link to no topic: " << l;
}

// The viewer's view: each anchor is a topic header, and every line it
// shows fits an 80-column screen.
TEST(ManualFile, ReadsWellInTheViewer)
{
    std::vector<std::string> lines = manualLines();
    int headers = 0, anchors = 0;
    for (size_t i = 0; i < lines.size(); i++) {
        std::string l = lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + l);
        anchors += l.rfind("<a name=", 0) == 0;
        char buf[wej::HELPLINE + 1];
        std::snprintf(buf, sizeof buf, "%s", l.c_str());
        headers += wej::isaheader(buf);
        if (wej::isHTML(l.c_str()))
            continue;
        size_t shown = 0;
        for (size_t p = 0; p < l.size(); p++) {
            char c;
            int n = wej::helpreference(l.c_str() + p, &c);
            p += n > 0 ? static_cast<size_t>(n - 1) : 0;
            shown++;
        }
        EXPECT_LT(shown, 79u);
        EXPECT_EQ(l.find('\t'), std::string::npos);
    }
    EXPECT_EQ(headers, anchors);
}

}  // namespace
