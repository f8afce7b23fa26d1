// The shipped manual, data/wejhelp.htm: well-formed HTML (a small checker
// here: tags nest and close, attributes are quoted, text holds no bare "<"
// or unknown "&"), a table of contents whose links reach every topic, text
// lines the viewer shows whole, and every key named in a key table bound
// in the key set the table names, read from the real key files.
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

// The whole file is read in binary mode so every byte, carriage returns included, reaches the
// checks unchanged.
std::string
manualText()
{
    std::ifstream in(keystest::datafile("wejhelp.htm"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// getline splits only at newlines, so a CR before one stays at the end of its line and counts in
// the width check.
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
// Only these four named references pass checkText; any other, numeric ones included, is reported
// as a bare &.
const std::set<std::string> entities = {"&lt;", "&gt;", "&amp;", "&quot;"};

// Faults are collected rather than asserted, so one run lists every fault in the file, each with
// its line.
struct Html {
    std::vector<std::string> errors;
    std::vector<std::string> names;  // <a name="..."> in order
    std::vector<std::string> links;  // <a href="#..."> targets, %20 decoded
};

// Only %20 is decoded, so a link written Key%20tutor matches the name Key tutor, while any other
// escape stays as written.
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
    // Each attribute is a run of letters, digits and hyphens, optionally followed at once by = and
    // a double-quoted value; no blanks may stand around the =. A name without = is stored with an
    // empty value, and a repeated name keeps its last value. The first bad attribute returns
    // false, with the earlier ones already in out.
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            i++;
        if (i >= s.size())
            break;
        size_t n = i;
        while (n < s.size() && (std::isalnum(static_cast<unsigned char>(s[n])) || s[n] == '-'))
            n++;
        // A character that cannot start a name, such as the / of <br/>, makes the attribute text
        // bad.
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
    // Each & must reach a ; that closes one of the known entities. In a & b no ; follows, and in a
    // & b; c the text & b; is no entity, so both are reported.
    for (size_t p = text.find('&'); p != std::string::npos; p = text.find('&', p + 1)) {
        size_t e = text.find(';', p);
        if (e == std::string::npos || !entities.count(text.substr(p, e - p + 1)))
            h.errors.push_back("line " + std::to_string(line) + ": bare &");
    }
}

// The scan alternates between the text up to the next < and the tag after it. Text is checked for
// entities and its newlines counted, and comments are skipped whole. Each start tag of a non-void
// element is pushed on open, and each end tag must match the top. Anchor names and # links are
// gathered for the topic checks.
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
            // An unclosed comment swallows the rest of the document, so the scan stops there.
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
        // A second < before the next > marks the first as bare text. In a < b</html> the first <
        // is reported and the scan resumes just after it, so </html> is still read as a tag.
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
        // An empty name, such as a blank right after <, or any upper-case letter makes a bad tag,
        // which is neither pushed nor popped.
        if (name.empty() || std::any_of(name.begin(), name.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); })) {
            err("bad tag <" + tag + ">");
            continue;
        }
        if (closing) {
            // A mismatched end tag is reported without popping. In <html><b><i>a</b></i></html>
            // the </b> is reported, the </i> pops, and the </html> is reported against <b>, which
            // is still open at the end.
            if (open.empty() || open.back() != name)
                err("</" + name + "> closes " + (open.empty() ? std::string("nothing") : "<" + open.back() + ">"));
            else
                open.pop_back();
            continue;
        }
        std::map<std::string, std::string> attrs;
        // Attributes are checked on the text after the name; end tags never have theirs checked.
        if (!attributes(tag.substr(e), attrs))
            err("unquoted or bad attribute in <" + tag + ">");
        if (name == "a" && attrs.count("name"))
            h.names.push_back(attrs["name"]);
        if (name == "a" && attrs.count("href") && attrs["href"].rfind("#", 0) == 0)
            h.links.push_back(decodeFragment(attrs["href"].substr(1)));
        // Void elements are never pushed, so <br> needs no end tag and a </br> would be reported.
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
    // Names must be unique, and the anchor names and # links must match as sets both ways. The
    // floor of 20 topics makes an empty or missing file fail instead of passing with nothing to
    // compare.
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
        // anchors counts lines that start with an anchor, and headers counts the lines the viewer
        // takes as topic headers. The totals agree only if every such line is seen as one.
        anchors += l.rfind("<a name=", 0) == 0;
        char buf[wej::HELPLINE + 1];
        std::snprintf(buf, sizeof buf, "%s", l.c_str());
        headers += wej::isaheader(buf);
        // Lines that isHTML reports are not shown as text, so they are left out of the width and
        // tab checks.
        if (wej::isHTML(l.c_str()))
            continue;
        size_t shown = 0;
        // A reference of n bytes (n > 0 from helpreference) moves p by n in all and counts as one
        // shown character; any other byte counts as one.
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

// ---------------------------------------------------------------- keys

// Bytes a key name stands for: every form the shipped sets may bind.
std::vector<std::string>
keyForms(const std::string &k)
{
    // Named keys map to every byte sequence the shipped sets may bind for them; any one of them
    // counts when a key is looked up.
    static const std::map<std::string, std::vector<std::string>> named = {
        {"Up", {"\x1bOA", "\x1b[A"}},     {"Down", {"\x1bOB", "\x1b[B"}},
        {"Right", {"\x1bOC", "\x1b[C"}},  {"Left", {"\x1bOD", "\x1b[D"}},
        {"Home", {"\x1b[1~", "\x1bOH", "\x1b[H", "\x1b[7~"}},
        {"End", {"\x1b[4~", "\x1bOF", "\x1b[F", "\x1b[8~"}},
        {"PgUp", {"\x1b[5~"}},            {"PgDn", {"\x1b[6~"}},
        {"Insert", {"\x1b[2~"}},          {"Delete", {"\x1b[3~"}},
        {"BackSpace", {"\x7f", "\x08"}},  {"Tab", {"\t"}},
        {"Return", {"\r"}},               {"Esc", {"\x1b"}},
        {"^Right", {"\x1b[1;5C"}},        {"^Left", {"\x1b[1;5D"}},
        {"^Home", {"\x1b[1;5H"}},         {"^End", {"\x1b[1;5F"}},
        {"Alt-x", {"\x1bx"}},             {"C-SPC", {std::string(1, '\0'), "\x80"}},
        {"C-@", {std::string(1, '\0'), "\x80"}},
        {"F1", {"\x1bOP"}},   {"F2", {"\x1bOQ"}},   {"F3", {"\x1bOR"}},   {"F4", {"\x1bOS"}},
        {"F5", {"\x1b[15~"}}, {"F6", {"\x1b[17~"}}, {"F7", {"\x1b[18~"}}, {"F8", {"\x1b[19~"}},
        {"F9", {"\x1b[20~"}}, {"F10", {"\x1b[21~"}}, {"F11", {"\x1b[23~"}}, {"F12", {"\x1b[24~"}},
    };
    auto it = named.find(k);
    if (it != named.end())
        return it->second;
    std::string b;
    size_t i = 0;
    // C-a becomes toupper('a') & 0x1f, which is 1; C-/ is a special case.
    if (k.rfind("C-", 0) == 0 && k.size() == 3) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(k[2])));
        return {std::string(1, c == '/' ? '\x1f' : static_cast<char>(c & 0x1f))};
    }
    // Only the first form of the control key gets the Esc in front.
    if (k.rfind("C-M-", 0) == 0 && k.size() == 5) {  // Esc, then the control key
        std::vector<std::string> c = keyForms("C-" + k.substr(4));
        return {"\x1b" + c[0]};
    }
    if (k.rfind("M-", 0) == 0 && k.size() == 3)
        return {"\x1b" + k.substr(2)};
    if (k.rfind("Alt-", 0) == 0 && k.size() == 5)
        return {"\x1b" + k.substr(4)};
    if (k.size() == 1 && k[0] > ' ' && k[0] < 127)  // a plain key after a prefix: C-x b
        return {k};
    // Each ^ and the letter after it becomes a control byte and other characters stay, so ^Kb
    // gives 0x0B then b. A name that does not start with ^, such as F13, returns no forms and is
    // reported as unknown.
    while (i < k.size()) {  // ^X^Y and ^Xy forms
        if (k[i] == '^' && i + 1 < k.size()) {
            b += static_cast<char>(std::toupper(static_cast<unsigned char>(k[i + 1])) & 0x1f);
            i += 2;
        } else if (i > 0) {
            b += k[i++];
        } else {
            return {};
        }
    }
    return {b};
}

// The keys of a key-table line: the text before the first two blanks
// after the indent, split at ", "; a key may be several words ("C-x C-s").
std::vector<std::string>
lineKeys(const std::string &l)
{
    size_t start = l.find_first_not_of(' ');
    size_t end = l.find("  ", start);
    std::string keys = l.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // &amp; is replaced last, so &amp;lt; becomes &lt; and not <.
    for (const auto &r : {std::make_pair("&lt;", "<"), std::make_pair("&gt;", ">"), std::make_pair("&amp;", "&")})
        for (size_t p; (p = keys.find(r.first)) != std::string::npos;)
            keys.replace(p, std::string(r.first).size(), r.second);
    std::vector<std::string> out;
    // The keys C-x C-s, C-x s yield C-x C-s and C-x s; text with no comma-blank gives itself.
    size_t p = 0;
    while (p <= keys.size()) {
        size_t c = keys.find(", ", p);
        out.push_back(keys.substr(p, c == std::string::npos ? std::string::npos : c - p));
        if (c == std::string::npos)
            break;
        p = c + 2;
    }
    return out;
}

// Every form of a key of several words: the forms of each word joined.
std::vector<std::string>
sequenceForms(const std::string &key)
{
    // Forms multiply: C-x Home gives the one form of C-x joined with each of the four forms of
    // Home. An unknown word leaves no forms, and an empty key leaves one empty form; check refuses
    // both.
    std::vector<std::string> forms = {""};
    std::istringstream in(key);
    std::string word;
    while (in >> word) {
        std::vector<std::string> next;
        for (const std::string &f : forms)
            for (const std::string &w : keyForms(word))
                next.push_back(f + w);
        forms = next;
    }
    return forms;
}

// The key-table lines of one set: (line number, text).
std::vector<std::pair<int, std::string>>
keyLines(const std::string &set)
{
    std::vector<std::pair<int, std::string>> out;
    std::vector<std::string> lines = manualLines();
    std::string current;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string &l = lines[i];
        // A marker comment starts the section of the named set, and its lines belong to that set
        // until the next marker; 11 is the length of the marker's prefix.
        if (l.rfind("<!-- keys: ", 0) == 0) {
            current = l.substr(11, l.find(" -->") - 11);
            continue;
        }
        // A key line has its keys at column 2; deeper lines continue a description.
        if (current == set && l.size() > 2 && l.rfind("  ", 0) == 0 && l[2] != ' ')
            out.push_back({static_cast<int>(i + 1), l});
    }
    return out;
}

class ManualKeys : public keystest::KeyFiles {
protected:
    // Every key named in the set's tables is bound to a command there.
    void check(const std::string &set, void (*choose)())
    {
        // The set is selected before its bindings are read.
        withReturns([&] { choose(); });
        keystest::Table t = table();
        // bound maps each bound byte sequence to its number; if a sequence appears twice, the
        // later entry wins.
        std::map<std::string, int> bound;
        for (const keystest::Binding &b : t)
            bound[b.second] = b.first;
        auto lines = keyLines(set);
        ASSERT_FALSE(lines.empty()) << "no key table for " << set;
        for (const auto &l : lines) {
            for (const std::string &key : lineKeys(l.second)) {
                SCOPED_TRACE("line " + std::to_string(l.first) + ": " + l.second);
                std::vector<std::string> forms = sequenceForms(key);
                ASSERT_FALSE(forms.empty() || forms[0].empty()) << "unknown key name " << key;
                bool found = false;
                for (const std::string &f : forms)
                    found = found || (bound.count(f) && bound[f] >= 1000);
                EXPECT_TRUE(found) << key << " is not bound in the " << set << " set";
            }
        }
    }
};

TEST_F(ManualKeys, EmacsKeysAreBoundInTheEmacsSet)
{
    // The set name must match the name in the manual's marker comment; a set with no marked table
    // fails.
    check("emacs", wej::setEmacs);
}

TEST_F(ManualKeys, WordStarKeysAreBoundInTheWordStarSet)
{
    check("wordstar", wej::setWdstar);
}

TEST_F(ManualKeys, WordPerfectKeysAreBoundInTheWordPerfectSet)
{
    check("wordperfect", wej::setWdperf);
}

}  // namespace
