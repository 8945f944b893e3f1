#include "Wordmill/textutil/HTMLStripper.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "Wordmill/frame/Boundary.h"
#include "Wordmill/textutil/AsciiChars.h"
#include "common/StringUtil.h"
#include "platform/CString.h"
#include "platform/CharClass.h"

namespace {

inline constexpr WCHAR kCR = u'\r';
inline constexpr WCHAR kLF = u'\n';
inline constexpr WCHAR kBlank = u' ';
inline constexpr std::u16string_view kLineEnd = u"\r\n";
inline constexpr std::u16string_view kCommentOpen = u"!--";
inline constexpr std::u16string_view kCommentClose = u"-->";
inline constexpr std::u16string_view kEndTagOpen = u"</";

// The largest code unit a reference may name on its own: U+FFFF is no character.
inline constexpr char32_t kLastSingleUnit = 0xFFFE;
inline constexpr char32_t kFirstSupplementary = 0x10000;
inline constexpr char32_t kLastCodePoint = 0x10FFFF;
inline constexpr char32_t kHighSurrogateBase = 0xD800;
inline constexpr char32_t kLowSurrogateBase = 0xDC00;
inline constexpr int kSurrogateBits = 10;
inline constexpr char32_t kSurrogateMask = 0x3FF;

// The tags that end a line, and the end of a table cell, which stands for a tab.
inline constexpr std::u16string_view kLineBreak = u"\n";
inline constexpr std::u16string_view kCellBreak = u"\t";
inline constexpr std::u16string_view kLineBreakTags[] = {
    u"address", u"blockquote", u"div", u"dl",  u"fieldset", u"form", u"h1",  u"/h1", u"h2",  u"/h2",
    u"h3",      u"/h3",        u"h4",  u"/h4", u"h5",       u"/h5",  u"h6",  u"/h6", u"p",   u"/p",
    u"table",   u"/table",     u"ul",  u"/ul", u"ol",       u"/ol",  u"/li", u"br",  u"/tr", u"/pre"};
inline constexpr std::u16string_view kCellEndTag = u"/td";

inline constexpr std::u16string_view kBodyTag = u"body";
inline constexpr std::u16string_view kBodyEndTag = u"/body";
inline constexpr std::u16string_view kPreTag = u"pre";
inline constexpr std::u16string_view kPreEndTag = u"/pre";
// An opening tag that never has content, so it is not counted open inside a skipped element.
inline constexpr std::u16string_view kBreakTag = u"br";

// Elements whose content is dropped. Scripts and styles hold raw text, which ends only at their own end
// tag; the others hold markup, and end where their end tag closes them.
enum class SkippedContent { Markup, RawText };
struct SkippedElement {
    std::u16string_view name;
    SkippedContent content;
};
inline constexpr SkippedElement kSkippedElements[] = {{u"noscript", SkippedContent::Markup},
                                                      {u"object", SkippedContent::Markup},
                                                      {u"script", SkippedContent::RawText},
                                                      {u"style", SkippedContent::RawText}};

struct Entity {
    std::u16string_view name;
    WCHAR character;
};
// The character entities of HTML 4.01, and "apos".
inline constexpr Entity kEntities[] = {
    {u"quot", 0x0022},   {u"amp", 0x0026},    {u"apos", 0x0027},    {u"lt", 0x003C},       {u"gt", 0x003E},
    {u"nbsp", 0x00A0},   {u"iexcl", 0x00A1},  {u"cent", 0x00A2},    {u"pound", 0x00A3},    {u"curren", 0x00A4},
    {u"yen", 0x00A5},    {u"brvbar", 0x00A6}, {u"sect", 0x00A7},    {u"uml", 0x00A8},      {u"copy", 0x00A9},
    {u"ordf", 0x00AA},   {u"laquo", 0x00AB},  {u"not", 0x00AC},     {u"shy", 0x00AD},      {u"reg", 0x00AE},
    {u"macr", 0x00AF},   {u"deg", 0x00B0},    {u"plusmn", 0x00B1},  {u"sup2", 0x00B2},     {u"sup3", 0x00B3},
    {u"acute", 0x00B4},  {u"micro", 0x00B5},  {u"para", 0x00B6},    {u"middot", 0x00B7},   {u"cedil", 0x00B8},
    {u"sup1", 0x00B9},   {u"ordm", 0x00BA},   {u"raquo", 0x00BB},   {u"frac14", 0x00BC},   {u"frac12", 0x00BD},
    {u"frac34", 0x00BE}, {u"iquest", 0x00BF}, {u"Agrave", 0x00C0},  {u"Aacute", 0x00C1},   {u"Acirc", 0x00C2},
    {u"Atilde", 0x00C3}, {u"Auml", 0x00C4},   {u"Aring", 0x00C5},   {u"AElig", 0x00C6},    {u"Ccedil", 0x00C7},
    {u"Egrave", 0x00C8}, {u"Eacute", 0x00C9}, {u"Ecirc", 0x00CA},   {u"Euml", 0x00CB},     {u"Igrave", 0x00CC},
    {u"Iacute", 0x00CD}, {u"Icirc", 0x00CE},  {u"Iuml", 0x00CF},    {u"ETH", 0x00D0},      {u"Ntilde", 0x00D1},
    {u"Ograve", 0x00D2}, {u"Oacute", 0x00D3}, {u"Ocirc", 0x00D4},   {u"Otilde", 0x00D5},   {u"Ouml", 0x00D6},
    {u"times", 0x00D7},  {u"Oslash", 0x00D8}, {u"Ugrave", 0x00D9},  {u"Uacute", 0x00DA},   {u"Ucirc", 0x00DB},
    {u"Uuml", 0x00DC},   {u"Yacute", 0x00DD}, {u"THORN", 0x00DE},   {u"szlig", 0x00DF},    {u"agrave", 0x00E0},
    {u"aacute", 0x00E1}, {u"acirc", 0x00E2},  {u"atilde", 0x00E3},  {u"auml", 0x00E4},     {u"aring", 0x00E5},
    {u"aelig", 0x00E6},  {u"ccedil", 0x00E7}, {u"egrave", 0x00E8},  {u"eacute", 0x00E9},   {u"ecirc", 0x00EA},
    {u"euml", 0x00EB},   {u"igrave", 0x00EC}, {u"iacute", 0x00ED},  {u"icirc", 0x00EE},    {u"iuml", 0x00EF},
    {u"eth", 0x00F0},    {u"ntilde", 0x00F1}, {u"ograve", 0x00F2},  {u"oacute", 0x00F3},   {u"ocirc", 0x00F4},
    {u"otilde", 0x00F5}, {u"ouml", 0x00F6},   {u"divide", 0x00F7},  {u"oslash", 0x00F8},   {u"ugrave", 0x00F9},
    {u"uacute", 0x00FA}, {u"ucirc", 0x00FB},  {u"uuml", 0x00FC},    {u"yacute", 0x00FD},   {u"thorn", 0x00FE},
    {u"yuml", 0x00FF},   {u"OElig", 0x0152},  {u"oelig", 0x0153},   {u"Scaron", 0x0160},   {u"scaron", 0x0161},
    {u"Yuml", 0x0178},   {u"fnof", 0x0192},   {u"circ", 0x02C6},    {u"tilde", 0x02DC},    {u"Alpha", 0x0391},
    {u"Beta", 0x0392},   {u"Gamma", 0x0393},  {u"Delta", 0x0394},   {u"Epsilon", 0x0395},  {u"Zeta", 0x0396},
    {u"Eta", 0x0397},    {u"Theta", 0x0398},  {u"Iota", 0x0399},    {u"Kappa", 0x039A},    {u"Lambda", 0x039B},
    {u"Mu", 0x039C},     {u"Nu", 0x039D},     {u"Xi", 0x039E},      {u"Omicron", 0x039F},  {u"Pi", 0x03A0},
    {u"Rho", 0x03A1},    {u"Sigma", 0x03A3},  {u"Tau", 0x03A4},     {u"Upsilon", 0x03A5},  {u"Phi", 0x03A6},
    {u"Chi", 0x03A7},    {u"Psi", 0x03A8},    {u"Omega", 0x03A9},   {u"alpha", 0x03B1},    {u"beta", 0x03B2},
    {u"gamma", 0x03B3},  {u"delta", 0x03B4},  {u"epsilon", 0x03B5}, {u"zeta", 0x03B6},     {u"eta", 0x03B7},
    {u"theta", 0x03B8},  {u"iota", 0x03B9},   {u"kappa", 0x03BA},   {u"lambda", 0x03BB},   {u"mu", 0x03BC},
    {u"nu", 0x03BD},     {u"xi", 0x03BE},     {u"omicron", 0x03BF}, {u"pi", 0x03C0},       {u"rho", 0x03C1},
    {u"sigmaf", 0x03C2}, {u"sigma", 0x03C3},  {u"tau", 0x03C4},     {u"upsilon", 0x03C5},  {u"phi", 0x03C6},
    {u"chi", 0x03C7},    {u"psi", 0x03C8},    {u"omega", 0x03C9},   {u"thetasym", 0x03D1}, {u"upsih", 0x03D2},
    {u"piv", 0x03D6},    {u"ensp", 0x2002},   {u"emsp", 0x2003},    {u"thinsp", 0x2009},   {u"zwnj", 0x200C},
    {u"zwj", 0x200D},    {u"lrm", 0x200E},    {u"rlm", 0x200F},     {u"ndash", 0x2013},    {u"mdash", 0x2014},
    {u"lsquo", 0x2018},  {u"rsquo", 0x2019},  {u"sbquo", 0x201A},   {u"ldquo", 0x201C},    {u"rdquo", 0x201D},
    {u"bdquo", 0x201E},  {u"dagger", 0x2020}, {u"Dagger", 0x2021},  {u"bull", 0x2022},     {u"hellip", 0x2026},
    {u"permil", 0x2030}, {u"prime", 0x2032},  {u"Prime", 0x2033},   {u"lsaquo", 0x2039},   {u"rsaquo", 0x203A},
    {u"oline", 0x203E},  {u"frasl", 0x2044},  {u"euro", 0x20AC},    {u"image", 0x2111},    {u"weierp", 0x2118},
    {u"real", 0x211C},   {u"trade", 0x2122},  {u"alefsym", 0x2135}, {u"larr", 0x2190},     {u"uarr", 0x2191},
    {u"rarr", 0x2192},   {u"darr", 0x2193},   {u"harr", 0x2194},    {u"crarr", 0x21B5},    {u"lArr", 0x21D0},
    {u"uArr", 0x21D1},   {u"rArr", 0x21D2},   {u"dArr", 0x21D3},    {u"hArr", 0x21D4},     {u"forall", 0x2200},
    {u"part", 0x2202},   {u"exist", 0x2203},  {u"empty", 0x2205},   {u"nabla", 0x2207},    {u"isin", 0x2208},
    {u"notin", 0x2209},  {u"ni", 0x220B},     {u"prod", 0x220F},    {u"sum", 0x2211},      {u"minus", 0x2212},
    {u"lowast", 0x2217}, {u"radic", 0x221A},  {u"prop", 0x221D},    {u"infin", 0x221E},    {u"ang", 0x2220},
    {u"and", 0x2227},    {u"or", 0x2228},     {u"cap", 0x2229},     {u"cup", 0x222A},      {u"int", 0x222B},
    {u"there4", 0x2234}, {u"sim", 0x223C},    {u"cong", 0x2245},    {u"asymp", 0x2248},    {u"ne", 0x2260},
    {u"equiv", 0x2261},  {u"le", 0x2264},     {u"ge", 0x2265},      {u"sub", 0x2282},      {u"sup", 0x2283},
    {u"nsub", 0x2284},   {u"sube", 0x2286},   {u"supe", 0x2287},    {u"oplus", 0x2295},    {u"otimes", 0x2297},
    {u"perp", 0x22A5},   {u"sdot", 0x22C5},   {u"lceil", 0x2308},   {u"rceil", 0x2309},    {u"lfloor", 0x230A},
    {u"rfloor", 0x230B}, {u"lang", 0x2329},   {u"rang", 0x232A},    {u"loz", 0x25CA},      {u"spades", 0x2660},
    {u"clubs", 0x2663},  {u"hearts", 0x2665}, {u"diams", 0x2666}};

constexpr size_t LongestEntityName()
{
    size_t longest = 0;
    for (const Entity& entity : kEntities)
        longest = std::max(longest, entity.name.size());
    return longest;
}
inline constexpr size_t kLongestEntityName = LongestEntityName();

bool IsSpace(WCHAR ch)
{
    return IsCharSpaceW(ch);
}

}  // namespace

struct CHTMLStripper::Tables {
    Tables()
    {
        for (const std::u16string_view tag : kLineBreakTags)
            tags.emplace(tag, kLineBreak);
        tags.emplace(kCellEndTag, kCellBreak);
        for (const Entity& entity : kEntities)
            entities.emplace(entity.name, entity.character);
    }

    static const SkippedElement* FindSkipped(std::u16string_view name)
    {
        const auto found = std::find_if(std::begin(kSkippedElements), std::end(kSkippedElements),
                                        [&](const SkippedElement& element) { return element.name == name; });
        return found == std::end(kSkippedElements) ? nullptr : found;
    }

    std::unordered_map<std::u16string_view, std::u16string_view> tags;
    std::unordered_map<std::u16string_view, WCHAR> entities;
};

const CHTMLStripper::Tables& CHTMLStripper::SharedTables()
{
    static const Tables tables;
    return tables;
}

void CHTMLTextBuilder::AddChar(WCHAR ch)
{
    if (preformatted_) {
        text_.push_back(ch);
    } else if (ch == kLF) {
        FlushLine();
    } else if (ch == kCR) {
        return;
    } else if (IsSpace(ch)) {
        if (line_.empty() || !IsSpace(line_.back()))
            line_.push_back(kBlank);
    } else {
        line_.push_back(ch);
    }
}

void CHTMLTextBuilder::AddString(std::u16string_view text)
{
    for (const WCHAR ch : text)
        AddChar(ch);
}

void CHTMLTextBuilder::FlushLine()
{
    const auto first = std::find_if_not(line_.begin(), line_.end(), IsSpace);
    const auto last = std::find_if_not(line_.rbegin(), std::make_reverse_iterator(first), IsSpace).base();
    if (first != last) {
        text_.append(first, last);
        text_.append(kLineEnd);
        lastLineEmpty_ = false;
    } else {
        if (!lastLineEmpty_ && !text_.empty())
            text_.append(kLineEnd);
        lastLineEmpty_ = true;
    }
    line_.clear();
}

void CHTMLTextBuilder::Finish(std::u16string* result)
{
    if (result) {
        if (!line_.empty())
            FlushLine();
        result->swap(text_);
    }
    text_.clear();
    line_.clear();
    lastLineEmpty_ = false;
}

CHTMLStripper::CHTMLStripper() : tables_(SharedTables()) {}

HRESULT CHTMLStripper::Strip(const std::u16string& input, std::u16string& output)
{
    return Boundary(__FILE__, [&] {
        builder_.Finish(nullptr);
        builder_.SetPreformatted(false);
        input_ = input;
        Seek(0);
        Run();
        std::u16string text;
        builder_.Finish(&text);
        input_ = {};
        XmlUnescape(text);
        output.swap(text);
    });
}

void CHTMLStripper::Run()
{
    while (!atEnd_) {
        if (current_ == u'<' && OpensTag(position_)) {
            TagStep();
        } else if (current_ == u'&') {
            ReferenceStep();
        } else if (current_ != kCR && current_ != kLF && IsSpace(current_)) {
            builder_.AddChar(builder_.IsPreformatted() ? current_ : kBlank);
            Advance();
        } else {
            builder_.AddChar(current_);
            Advance();
        }
    }
}

void CHTMLStripper::Seek(size_t position)
{
    atEnd_ = position >= input_.size();
    position_ = atEnd_ ? input_.size() : position;
    current_ = atEnd_ ? 0 : input_[position_];
}

void CHTMLStripper::Advance()
{
    Seek(position_ + 1);
}

bool CHTMLStripper::OpensTag(size_t position) const
{
    if (position + 1 >= input_.size())
        return false;
    const WCHAR next = input_[position + 1];
    return ASCIICHARS::IsLetter(next) || next == u'/' || next == u'!' || next == u'?';
}

void CHTMLStripper::TagStep()
{
    bool selfClosing = false;
    ParseTag(&selfClosing, &tagName_);
    const std::u16string_view name = tagName_;
    if (name == kBodyTag) {
        builder_.Finish(nullptr);
    } else if (name == kBodyEndTag) {
        Seek(input_.size());
    } else if (name == kPreTag) {
        if (builder_.HasLine())
            builder_.FlushLine();
        builder_.ForgetEmptyLine();
        builder_.SetPreformatted(true);
        SkipWhitespace();
    } else if (name == kPreEndTag) {
        builder_.SetPreformatted(false);
    }
    if (const auto replacement = tables_.tags.find(name); replacement != tables_.tags.end())
        builder_.AddString(replacement->second);
    // A trailing "/" does not make a script empty: its content is skipped all the same.
    if (const SkippedElement* skipped = Tables::FindSkipped(name)) {
        if (skipped->content == SkippedContent::RawText)
            SkipRawText(skipped->name);
        else
            SkipElement(tagName_);
    }
}

// An ampersand that starts no reference is text, and so is everything after it.
void CHTMLStripper::ReferenceStep()
{
    if (DecodeNumericReference() || DecodeNamedReference())
        return;
    builder_.AddChar(u'&');
    Advance();
}

// "&#" and decimal digits, or "&#x" (either case) and hexadecimal digits, then an optional ";". The value
// stops growing once it is beyond Unicode, so any number of digits is read in one pass.
bool CHTMLStripper::DecodeNumericReference()
{
    size_t at = position_ + 1;
    if (at >= input_.size() || input_[at] != u'#')
        return false;
    ++at;
    int base = ASCIICHARS::kDecimal;
    if (at < input_.size() && ASCIICHARS::ToLower(input_[at]) == u'x') {
        base = ASCIICHARS::kHexadecimal;
        ++at;
    }
    const size_t digits = at;
    char32_t value = 0;
    for (int digit; at < input_.size() && (digit = ASCIICHARS::DigitValue(input_[at], base)) >= 0; ++at)
        value = std::min<char32_t>(value * base + digit, kLastCodePoint + 1);
    if (at == digits)
        return false;
    if (at < input_.size() && input_[at] == u';')
        ++at;
    AddCodePoint(value);
    Seek(at);
    return true;
}

// A name of the entity table ended by ";" (taken with it), by white space or by the end of the input
// (both left for the text). Entity names are letters and digits no longer than the longest of the
// table, so the look ahead is bounded and stops at the first character that cannot be in a name.
bool CHTMLStripper::DecodeNamedReference()
{
    const size_t first = position_ + 1;
    size_t end = first;
    while (end < input_.size() && end - first <= kLongestEntityName && ASCIICHARS::IsLetterOrDigit(input_[end]))
        ++end;
    const bool ended = end == input_.size() || input_[end] == u';' || IsSpace(input_[end]);
    if (!ended || end - first > kLongestEntityName)
        return false;
    const auto entity = tables_.entities.find(input_.substr(first, end - first));
    if (entity == tables_.entities.end())
        return false;
    builder_.AddChar(entity->second);
    Seek(end < input_.size() && input_[end] == u';' ? end + 1 : end);
    return true;
}

// A code point beyond the first plane becomes its surrogate pair; 0, U+FFFF and values beyond Unicode
// give nothing.
void CHTMLStripper::AddCodePoint(char32_t value)
{
    if (value >= 1 && value <= kLastSingleUnit) {
        builder_.AddChar(static_cast<WCHAR>(value));
    } else if (value >= kFirstSupplementary && value <= kLastCodePoint) {
        const char32_t offset = value - kFirstSupplementary;
        builder_.AddChar(static_cast<WCHAR>(kHighSurrogateBase + (offset >> kSurrogateBits)));
        builder_.AddChar(static_cast<WCHAR>(kLowSurrogateBase + (offset & kSurrogateMask)));
    }
}

void CHTMLStripper::ParseTag(bool* selfClosing, std::u16string* name)
{
    *selfClosing = false;
    name->clear();
    if (current_ != u'<')
        return;
    Advance();
    while (!atEnd_ && IsSpace(current_))
        Advance();
    // The search for the close starts at the "!", so "<!-->" is a whole comment.
    if (input_.substr(position_).starts_with(kCommentOpen)) {
        const size_t close = input_.find(kCommentClose, position_);
        Seek(close == std::u16string_view::npos ? input_.size() : close + kCommentClose.size());
        return;
    }
    const size_t start = position_;
    if (current_ == u'/')
        Advance();
    while (!atEnd_ && current_ != u'/' && current_ != u'>' && !IsSpace(current_))
        Advance();
    name->assign(input_.substr(start, position_ - start));
    CharLowerBuffW(name->data(), static_cast<DWORD>(name->size()));
    // A quotation mark opens a value only right after "=": an apostrophe elsewhere in a tag is a
    // character like any other, and does not run on to the next one in the text.
    bool afterEquals = false;
    while (!atEnd_ && current_ != u'>') {
        if ((current_ == u'"' || current_ == u'\'') && afterEquals) {
            SkipQuoted();
            afterEquals = false;
            continue;
        }
        if (current_ == u'/')
            *selfClosing = true;
        if (!IsSpace(current_))
            afterEquals = current_ == u'=';
        Advance();
    }
    Advance();
}

void CHTMLStripper::SkipQuoted()
{
    const WCHAR quote = current_;
    Advance();
    const size_t close = input_.find(quote, position_);
    Seek(close == std::u16string_view::npos ? input_.size() : close + 1);
}

// Drops the first line break after a "pre" tag, and no more: the indentation of the next line stays.
void CHTMLStripper::SkipWhitespace()
{
    while (!atEnd_ && IsSpace(current_)) {
        const bool lineFeed = current_ == kLF;
        Advance();
        if (lineFeed)
            break;
    }
}

// The open elements stand on a stack; an end tag closes the nearest open element of its name and all
// opened after it, and an end tag of no open element changes nothing. The counts of open names let
// such an end tag be passed over without searching the stack.
void CHTMLStripper::SkipElement(const std::u16string& name)
{
    std::vector<std::u16string> open{name};
    std::unordered_map<std::u16string, size_t> openCounts{{name, 1}};
    std::u16string tag;
    while (!atEnd_ && !open.empty()) {
        if (current_ != u'<' || !OpensTag(position_)) {
            Seek(std::min(input_.find(u'<', position_ + 1), input_.size()));
            continue;
        }
        bool selfClosing = false;
        ParseTag(&selfClosing, &tag);
        if (tag.empty() || selfClosing)
            continue;
        if (tag.front() != u'/') {
            if (tag != kBreakTag) {
                ++openCounts[tag];
                open.push_back(tag);
            }
            continue;
        }
        tag.erase(0, 1);
        const auto count = openCounts.find(tag);
        if (count == openCounts.end() || count->second == 0)
            continue;
        for (bool closed = false; !closed; open.pop_back()) {
            closed = open.back() == tag;
            --openCounts[open.back()];
        }
    }
}

void CHTMLStripper::SkipRawText(std::u16string_view name)
{
    for (size_t at = input_.find(kEndTagOpen, position_); at != std::u16string_view::npos;
         at = input_.find(kEndTagOpen, at + 1)) {
        if (ClosesRawText(at, name)) {
            Seek(at);
            bool selfClosing = false;
            ParseTag(&selfClosing, &tagName_);
            return;
        }
    }
    Seek(input_.size());
}

// "</" and the name in any case, then white space, "/", ">" or the end of the input.
bool CHTMLStripper::ClosesRawText(size_t position, std::u16string_view name) const
{
    const size_t first = position + kEndTagOpen.size();
    if (input_.size() - first < name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (ASCIICHARS::ToLower(input_[first + i]) != name[i])
            return false;
    }
    const size_t after = first + name.size();
    return after == input_.size() || input_[after] == u'/' || input_[after] == u'>' || IsSpace(input_[after]);
}
