/*
 * Defines the behaviour of the configuration store through its text form, an INI-like list of
 * sections and keys. Tests either fill a blank store and compare the saved text, or load a text
 * and query it. Names are matched without regard to case, typed getters parse the stored text when
 * asked, and setters refuse what could not be read back. Each case works on a store of its own, so
 * no state passes between them.
 */
#include "HostTestSupport.h"
#include "Prefhold.h"

namespace {

using PREFHOLD::IConfigStore;

std::shared_ptr<IConfigStore> Blank()
{
    std::shared_ptr<IConfigStore> store;
    EXPECT_EQ(PREFHOLD::CreateBlankConfigDataMgr(&store), S_OK);
    return store;
}

std::shared_ptr<IConfigStore> Loaded(const std::u16string& text)
{
    auto store = Blank();
    store->LoadFromString(text);
    return store;
}

// Takes the general data manager interface, which is enough for saving; the store converts to it.
std::u16string Saved(INTERNAL_IFC::IConfigDataMgr& store)
{
    std::u16string text;
    store.SaveToString(&text);
    return text;
}

TEST(ConfigStore, WritesItsTextFormAndReadsItBack)
{
    auto store = Blank();
    store->SetInt(u"Sort", u"column", 25);
    store->SetBool(u"Sort", u"asc", false);
    store->SetInt(u"Window Settings", u"TermBackColor0", -1);
    // The value holds two backslashes, a semicolon and an equals sign, and all are saved as they
    // are. Reading it back works because only the first "=" of a line separates key and value.
    ASSERT_TRUE(store->SetString(u"Software\\Policies", u"DisabledSearchPaths", u"^C:\\\\secret;x=y"));
    store->SetInt(u"Sort", u"COLUMN", 3);  // the same key, first spelling kept

    // Sections and keys keep the order in which they were first set. A blank line stands between
    // sections but not before the first.
    const std::u16string text = Saved(*store);
    EXPECT_EQ(text,
              u"[Sort]\r\ncolumn=3\r\nasc=false\r\n"
              u"\r\n[Window Settings]\r\nTermBackColor0=-1\r\n"
              u"\r\n[Software\\Policies]\r\nDisabledSearchPaths=^C:\\\\secret;x=y\r\n");

    auto copy = Loaded(text);
    EXPECT_EQ(copy->GetInt(u"sort", u"Column", 0), 3);
    EXPECT_FALSE(copy->GetBool(u"SORT", u"asc", true));
    EXPECT_EQ(copy->GetInt(u"Window Settings", u"TermBackColor0", 0), -1);
    EXPECT_EQ(copy->GetString(u"software\\policies", u"disabledsearchpaths", u""), u"^C:\\\\secret;x=y");
    // Saving a loaded store reproduces the text exactly, so repeated load and save cycles do not
    // alter it.
    EXPECT_EQ(Saved(*copy), text);
}

TEST(ConfigStore, ReadsHandWrittenText)
{
    // A leading byte order mark is skipped, and lines before the first header belong to the
    // section with the empty name. Blanks around names and values are dropped, as is text after a
    // closing bracket. Lines without "=", without a key or with an unclosed header are passed
    // over; the unclosed header does not end [Options], so the Path lines after it still belong
    // there.
    auto store = Loaded(
        u"\uFEFFtop=level\n"
        u"; a comment\n"
        u"# another\n"
        u"[ Options ]  trailing words\r\n"
        u"  MaxNearDistance = 100  \n"
        u"no assignment here\n"
        u"=no key\n"
        u"[broken header\n"
        u"Path=C:\\a;b # not a comment\n"
        u"path=D:\\x\n"
        u"Empty=\n"
        u"[options]\n"
        u"Late=yes\n");
    EXPECT_EQ(store->GetString(u"", u"top", u""), u"level");
    EXPECT_EQ(store->GetInt(u"Options", u"MaxNearDistance", 0), 100);
    EXPECT_EQ(store->GetString(u"Options", u"Path", u""), u"D:\\x") << "the last of a key wins";
    // A key that is present with an empty value is not missing, so the default is not used.
    EXPECT_EQ(store->GetString(u"Options", u"Empty", u"default"), u"");
    EXPECT_TRUE(store->GetBool(u"Options", u"Late", false)) << "a section written twice is one section";
    EXPECT_EQ(store->GetString(u"Options", u"no assignment here", u"none"), u"none");

    store->LoadFromString(u"[Other]\nk=v\n");
    EXPECT_EQ(store->GetInt(u"Options", u"MaxNearDistance", 7), 7) << "loading replaces the whole store";
}

TEST(ConfigStore, GivesTheDefaultForWhatIsMissingOrUnreadable)
{
    // Differs from each integer the table expects from parsing, so a returned default is
    // recognisable.
    constexpr int kDefault = -5;
    constexpr int kTakesDefault = -1;
    struct Case {
        std::u16string value;
        int asInt;
        int asBool;  // 1 true, 0 false, kTakesDefault
    };
    // Hexadecimal may use all 32 bits, so 0XFFFFFFFF reads as -1, while decimal 2147483648 exceeds
    // int and gives the default. Trailing letters spoil the whole number: "12abc" is not 12. As a
    // bool, any number that parses is true unless zero, and words such as "Off" work regardless of
    // case. The smallest int is written as a subtraction because 2147483648 does not fit an int
    // literal.
    const Case cases[] = {
        {u"42", 42, 1},
        {u"+7", 7, 1},
        {u"0", 0, 0},
        {u"0x1F", 31, 1},
        {u"0XFFFFFFFF", -1, 1},
        {u"-2147483648", -2147483647 - 1, 1},
        {u"2147483648", kDefault, kTakesDefault},
        {u"0x100000000", kDefault, kTakesDefault},
        {u"0x", kDefault, kTakesDefault},
        {u"12abc", kDefault, kTakesDefault},
        {u"", kDefault, kTakesDefault},
        {u"TRUE", kDefault, 1},
        {u"Off", kDefault, 0},
        {u"no", kDefault, 0},
        {u"maybe", kDefault, kTakesDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hosttest::Narrow(c.value));
        auto store = Loaded(u"[S]\r\nk=" + c.value + u"\r\n");
        EXPECT_EQ(store->GetInt(u"S", u"k", kDefault), c.asInt);
        if (c.asBool == kTakesDefault) {
            // Asking with both defaults proves that the default comes back; one call could match a
            // parsed value by chance.
            EXPECT_TRUE(store->GetBool(u"S", u"k", true));
            EXPECT_FALSE(store->GetBool(u"S", u"k", false));
        } else {
            // The default is the opposite of the expected answer, so the check passes only if the
            // value was really read.
            EXPECT_EQ(store->GetBool(u"S", u"k", !c.asBool), c.asBool == 1);
        }
    }
    auto store = Loaded(u"[S]\nk=1\n");
    EXPECT_EQ(store->GetInt(u"S", u"other", kDefault), kDefault);
    EXPECT_EQ(store->GetInt(u"T", u"k", kDefault), kDefault);
    EXPECT_EQ(store->GetString(u"T", u"k", u"fallback"), u"fallback");
}

TEST(ConfigStore, RefusesTextsItsFormCannotHold)
{
    struct Case {
        const char* why;
        std::u16string section, key, value;
        // Separates a bad value from a bad name. A bad value affects just that one SetString call,
        // while a bad name blocks the integer and bool setters too.
        bool nameRefused;  // then no setter stores anything under it
    };
    const Case cases[] = {
        {"line break in a value", u"S", u"k", u"two\nlines", false},
        {"blank at a value's end", u"S", u"k", u"v ", false},
        {"carriage return in a key", u"S", u"k\r", u"v", true},
        {"= in a key", u"S", u"a=b", u"v", true},
        {"empty key", u"S", u"", u"v", true},
        {"key that reads as a comment", u"S", u";k", u"v", true},
        {"key that reads as a header", u"S", u"[k", u"v", true},
        {"] in a section", u"a]b", u"k", u"v", true},
        {"blank around a section", u" S", u"k", u"v", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto store = Blank();
        EXPECT_FALSE(store->SetString(c.section, c.key, c.value));
        // A refused call leaves no trace, not even an empty section header.
        EXPECT_EQ(Saved(*store), u"");
        // These setters produce "1" and "true", which the form can always hold, so anything
        // refused now is due to the name.
        store->SetInt(c.section, c.key, 1);
        store->SetBool(c.section, c.key, true);
        EXPECT_EQ(Saved(*store).empty(), c.nameRefused);
    }
}

}  // namespace
