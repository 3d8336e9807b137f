/*
 * Checks the interning tables behind GetConstantString and GetConstantCString. Equal texts give
 * one shared object, and a copy of a constant can change without touching it. The Unicode and
 * eight-bit texts live in two separate module singleton slots. Many texts and eight threads are
 * run through the tables. Then the module is ended to see that both slots empty and that a later
 * call builds a new table. The tables are process-wide, so a text interned by one test is still
 * there in the next unless the module has been ended.
 */
#include "module/ModuleSingletons.h"
#include "tyx/TextLib.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Tyx;

TEST (ConstantString, EqualTextsGiveOneObject)
{
    // Two char arrays, not literals, so the keys sit at different addresses and only their text
    // can make the lookups meet.
    char first[] = "constant-test-key";
    char second[] = "constant-test-key";    // equal text at another address
    const String& a = GetConstantString (first);
    const String& b = GetConstantString (second);
    // Identity, not just equality: the table hands back a reference to the same String for both
    // keys.
    EXPECT_EQ (&a, &b);
    EXPECT_TRUE (a == "constant-test-key");

    const String& upper = GetConstantString ("CONSTANT-TEST-KEY");
    // Lookup is case-sensitive, so the uppercase text gets an entry of its own.
    EXPECT_NE (&upper, &a);
    EXPECT_TRUE (upper == "CONSTANT-TEST-KEY");
}

TEST (ConstantString, EmptyTextIsInternedLikeAnyOther)
{
    const String& empty = GetConstantString ("");
    EXPECT_TRUE (empty.isEmpty ());
    EXPECT_EQ (&GetConstantString (""), &empty);
    // A null pointer is looked up as the empty text and lands on the same entry as "".
    EXPECT_EQ (&GetConstantString (nullptr), &empty);

    const CString& emptyC = GetConstantCString ("");
    EXPECT_STREQ (emptyC.str (), "");
    EXPECT_EQ (&GetConstantCString (""), &emptyC);
}

TEST (ConstantString, ChangingACopyLeavesTheConstant)
{
    const String& constant = GetConstantString ("immutable");
    String copy (constant);
    // The copy starts out sharing the constant's IString, so the append below has to give it a
    // text of its own before changing anything.
    EXPECT_EQ (copy.getText (), constant.getText ());
    copy.append (String ("!"));
    copy.toUppercase ();
    EXPECT_TRUE (constant == "immutable");
    EXPECT_TRUE (copy == "IMMUTABLE!");

    const CString& constantC = GetConstantCString ("immutable");
    MutableCString copyC (constantC);
    // MutableCString also starts on the constant's buffer, so its append must copy before writing.
    EXPECT_EQ (copyC.getBuffer (), constantC.getBuffer ());
    copyC.append ("!");
    EXPECT_STREQ (constantC.str (), "immutable");
    EXPECT_STREQ (copyC.str (), "immutable!");
}

TEST (ConstantString, CStringsAreInternedWithTheirOwnCopy)
{
    char text[] = "element";
    const CString& a = GetConstantCString (text);
    text[0] = 'E';      // the caller's memory may change: the constant holds a copy
    EXPECT_STREQ (a.str (), "element");
    // The constant's text lives at another address than the caller's array, which is why the
    // change to text[0] does not show in it.
    EXPECT_NE (a.str (), text);
    EXPECT_EQ (&GetConstantCString ("element"), &a);
    // The changed spelling is looked up as a separate key.
    EXPECT_NE (&GetConstantCString ("Element"), &a);

    // A copy shares the buffer, so its text pointer stays valid however long the copy lives.
    CString kept (a);
    EXPECT_EQ (kept.str (), a.str ());
}

TEST (ConstantString, UnicodeAndEightBitTablesAreSeparate)
{
    // singletonSlot returns a reference to the slot itself, so these variables read the table
    // pointers as the calls below leave them.
    IUnknown*& strings = Module::singletonSlot (Module::Singleton::ConstantStrings);
    IUnknown*& cstrings = Module::singletonSlot (Module::Singleton::ConstantCStrings);
    GetConstantString ("both-tables");
    GetConstantCString ("both-tables");
    ASSERT_NE (strings, nullptr);
    ASSERT_NE (cstrings, nullptr);
    EXPECT_NE (strings, cstrings);
    // The casts to const void* let a String and a CString address be compared; they differ because
    // each table keeps its own entry for the same text.
    EXPECT_NE (static_cast<const void*> (&GetConstantString ("both-tables")),
               static_cast<const void*> (&GetConstantCString ("both-tables")));
}

TEST (ConstantString, ManyTextsStayDistinct)
{
    // More texts than buckets, so chains hold several entries and every lookup must compare keys.
    std::vector<const String*> found;
    for (int i = 0; i < 6000; i++)
        found.push_back (&GetConstantString (("many-" + std::to_string (i)).c_str ()));
    for (int i = 0; i < 6000; i += 97)
    {
        std::string text = "many-" + std::to_string (i);
        // A later lookup of a sampled text must find the entry made in the first loop; step 97
        // checks 62 of the 6000, from many-0 to many-5917.
        EXPECT_EQ (&GetConstantString (text.c_str ()), found[i]) << text;
        char expected[32] = {};
        // Converting back shows the entry holds its own key, not a neighbour's from the same
        // chain; 32 zeroed bytes hold the longest key, many-5999, with room to spare.
        found[i]->toASCII (expected, sizeof (expected));
        EXPECT_EQ (text, expected);
    }
}

TEST (ConstantString, ConcurrentInterningGivesOneObjectPerText)
{
    constexpr int kThreads = 8;
    constexpr int kTexts = 300;
    std::vector<std::vector<const void*>> strings (kThreads, std::vector<const void*> (kTexts));
    std::vector<std::vector<const void*>> cstrings (kThreads, std::vector<const void*> (kTexts));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back ([t, &strings, &cstrings] {
            // Each thread walks the texts from another starting point, so first calls collide.
            for (int k = 0; k < kTexts; k++)
            {
                // Starting offsets are 37 apart, so thread 1 begins at text 37 and thread 7 at
                // 259; a fixed offset modulo 300 is a permutation, so each thread still visits all
                // 300 texts once.
                int i = (k + t * 37) % kTexts;
                std::string text = "concurrent-" + std::to_string (i);
                strings[t][i] = &GetConstantString (text.c_str ());
                cstrings[t][i] = &GetConstantCString (text.c_str ());
            }
        });
    for (auto& thread : threads)
        thread.join ();

    std::set<const void*> distinctStrings, distinctCStrings;
    for (int i = 0; i < kTexts; i++)
    {
        for (int t = 1; t < kThreads; t++)
        {
            // Every thread must have seen the same object as thread 0 for each text, whichever
            // thread interned it first.
            EXPECT_EQ (strings[t][i], strings[0][i]) << "text " << i << " thread " << t;
            EXPECT_EQ (cstrings[t][i], cstrings[0][i]) << "text " << i << " thread " << t;
        }
        distinctStrings.insert (strings[0][i]);
        distinctCStrings.insert (cstrings[0][i]);
    }
    // Counting distinct addresses proves no two texts share an entry.
    EXPECT_EQ (distinctStrings.size (), std::size_t (kTexts));
    EXPECT_EQ (distinctCStrings.size (), std::size_t (kTexts));
}

TEST (ConstantString, ModuleEndReleasesTheTablesAndANewCallMakesNewOnes)
{
    // Copies by value, not references, so they keep the texts alive across the module end.
    String keptString = GetConstantString ("survivor");
    CString keptCString = GetConstantCString ("survivor");
    IUnknown* oldTable = Module::singletonSlot (Module::Singleton::ConstantStrings);
    IString* oldText = keptString.getText ();
    ASSERT_NE (oldTable, nullptr);

    // This module-main call empties both singleton slots and releases the tables.
    TyxModuleMain (nullptr, 2);
    EXPECT_EQ (Module::singletonSlot (Module::Singleton::ConstantStrings), nullptr);
    EXPECT_EQ (Module::singletonSlot (Module::Singleton::ConstantCStrings), nullptr);

    // Copies taken before keep their texts alive.
    EXPECT_TRUE (keptString == "survivor");
    EXPECT_STREQ (keptCString.str (), "survivor");

    const String& fresh = GetConstantString ("survivor");
    EXPECT_NE (Module::singletonSlot (Module::Singleton::ConstantStrings), nullptr);
    // The new table makes a new IString for the same text, so no old entry is reused.
    EXPECT_NE (fresh.getText (), oldText);
    EXPECT_TRUE (fresh == "survivor");
    EXPECT_STREQ (GetConstantCString ("survivor").str (), "survivor");
}
