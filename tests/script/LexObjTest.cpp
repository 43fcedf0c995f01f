/*
 * Exercises a doubly linked list of script objects, the cursor that walks it, the stack built from
 * the same parts and a name index that must agree with the list's own lookup. Objects handed to
 * the list or to an owning stack belong to it, and each can write its name to a shared vector as
 * it dies, so the tests read both who was deleted and in what order. Helper functions turn a list
 * into a vector of names from either end, which checks the forward and the backward links
 * separately.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "script/lex/LexObj.h"
#include "script/lex/NameIndex.h"
#include "platform/TextCase.h"

namespace {

// A named object that records its deletion.
class Named : public LexObj {
 public:
  // The vector is borrowed and may be null. Where one is passed it is declared before the list or
  // stack, so that it is still alive when their destructors write to it.
  Named(std::string name, std::vector<std::string>* deleted = nullptr)
      : name_(std::move(name)), deleted_(deleted) {}
  ~Named() override {
    if (deleted_) deleted_->push_back(name_);
  }
  const char* StringValue() const override { return name_.c_str(); }

 private:
  std::string name_;
  std::vector<std::string>* deleted_;
};

std::vector<std::string> Names(const LexList& list) {
  std::vector<std::string> names;
  for (ListIdx i(list, 1); i; i++) names.push_back(i.cur->StringValue());
  return names;
}

// Starting with 0 puts the cursor on the tail, and stepping down follows the backward links. A
// removal that repaired only the forward links would pass Names() but not this.
std::vector<std::string> NamesBackwards(const LexList& list) {
  std::vector<std::string> names;
  for (ListIdx i(&list, 0); i; i--) names.push_back(i.cur->StringValue());
  return names;
}

}  // namespace

TEST(LexList, LookupIgnoresCaseAndFirstMatchWins) {
  LexList list;
  Named* begin = new Named("BEGIN");
  list.Add(begin);
  list.Add(new Named("begin"));
  list.Add(new Named("end"));
  // The older of two entries that differ only in case is the answer. The whole name has to match,
  // so "beg" finds neither of them.
  EXPECT_EQ(list("begin"), begin);
  EXPECT_EQ(list("End"), list.tail);
  EXPECT_EQ(list("beg"), nullptr);
  EXPECT_EQ(list(nullptr), nullptr);
  // isEqual keeps letter case.
  EXPECT_EQ(begin->isEqual(begin->next), 0);
  // A separate object outside the list with the same text is equal, so the comparison is by text
  // and not by address.
  Named same("BEGIN");
  EXPECT_EQ(begin->isEqual(&same), 1);
  EXPECT_EQ(begin->isEqual(nullptr), 0);
  LexRef nameless(begin);
  EXPECT_EQ(nameless.isEqual(&nameless), 0);  // no text on either side
}

// The index answers what the list's own linear lookup answers, for every name in any case, while
// the list grows past several table sizes, and again after entries were removed from it.
TEST(NameIndex, FindsWhatTheListFinds) {
  LexList list;
  NameIndex index;
  std::vector<std::string> names;
  // Dividing by two makes repeated names: 4 and 5 both give "v2", stored below as "V2" and "v2".
  // The index therefore also has to return the earlier of two matches, as the list does.
  for (int i = 0; i < 1500; ++i) names.push_back((i % 3 ? "v" : "Fn_") + std::to_string(i / 2));
  auto check = [&](const char* stage) {
    for (const std::string& name : names) {
      std::string other = name;
      for (char& c : other)
        c = char(c >= 'a' && c <= 'z' ? c - 32 : c >= 'A' && c <= 'Z' ? c + 32 : c);
      // Three questions for each name: as generated, with the case of its letters swapped ("Fn_1"
      // becomes "fN_1"), and with an "x" appended, which no entry has, so that misses are compared
      // too.
      for (const std::string& asked : {name, other, name + "x"})
        ASSERT_EQ(index.Find(list, asked.c_str()), list(asked.c_str())) << stage << " " << asked;
    }
  };
  for (size_t i = 0; i < names.size(); ++i) {
    list.Add(new Named(i % 2 ? names[i] : platform::ToUpperAscii(names[i])));
    // Checks with 1, 501 and 1001 entries in the list. Names not added yet are asked for as well,
    // so a miss answered early must turn into a hit once the entry exists.
    if (i % 500 == 0) check("growing");
  }
  check("grown");
  // Removing deletes the entries, so an index still holding their addresses would answer with dead
  // objects. The names of the last ten and of the first are gone from the list and must now give
  // null.
  for (int i = 0; i < 10; ++i) list.Remove(list.tail);
  list.Add(new Named("late"));
  list.Remove(list.head);
  check("changed");
  EXPECT_EQ(index.Find(list, nullptr), nullptr);
}

TEST(LexList, FindStringUpperCasesItsArgument) {
  LexList list;
  list.Add(new Named("x"));
  list.Add(new Named("ABC"));
  // The argument is changed in place, so it has to be a writable array and not a string literal.
  // The result is a position counted from 0, or -1 when nothing matches.
  char text[] = "abc";
  EXPECT_EQ(list.FindString(text), 1);
  EXPECT_STREQ(text, "ABC");
  char missing[] = "ab";
  EXPECT_EQ(list.FindString(missing), -1);
  // Texts longer than 255 characters are compared on their first 255.
  list.Add(new Named(std::string(300, 'k')));
  // 255 letters find the entry of 300, because neither side is looked at beyond that length.
  // Taking the address of the first character gives the writable pointer the call needs.
  std::string cut(255, 'K');
  EXPECT_EQ(list.FindString(&cut[0]), 2);
}

TEST(LexList, RemoveKeepsTheLinksWhole) {
  std::vector<std::string> deleted;
  LexList list;
  for (const char* n : {"a", "b", "c", "d"}) list.Add(new Named(n, &deleted));
  // Each call unlinks and deletes one entry, and head and tail are read afresh for each argument.
  // After "b" goes the list is a, c, d; taking its head and then its tail leaves "c".
  list.Remove(list("b"));  // middle
  list.Remove(list.head);  // head
  list.Remove(list.tail);  // tail
  EXPECT_EQ(deleted, (std::vector<std::string>{"b", "a", "d"}));
  EXPECT_EQ(Names(list), std::vector<std::string>{"c"});
  EXPECT_EQ(list.count, 1);
  list.Remove(list.head);  // the only one
  // Both ends must be null once the last entry is gone; otherwise the additions below would be
  // linked to a deleted object.
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.count, 0);
  EXPECT_TRUE(list.isEmpty());
  list.Add(new Named("e", &deleted));
  list.Add(new Named("f", &deleted));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"e", "f"}));
  EXPECT_EQ(NamesBackwards(list), (std::vector<std::string>{"f", "e"}));
}

TEST(LexList, DestroyingTheListDeletesFirstToLast) {
  std::vector<std::string> deleted;
  {
    // The inner block ends the list's life before the check, while the vector it reports to lives
    // on.
    LexList list;
    for (const char* n : {"a", "b", "c"}) list.Add(new Named(n, &deleted));
  }
  EXPECT_EQ(deleted, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(LexList, TextForms) {
  LexList list;
  int n = -1;
  // The count is an output: the -1 is overwritten with 0 even though there is no array to return.
  EXPECT_EQ(list.GetList(n), nullptr);
  EXPECT_EQ(n, 0);

  for (const char* name : {"one", "two", "three"}) list.Add(new Named(name));
  // The caller owns the array and each text in it, and both levels were allocated with new[],
  // hence the two kinds of delete[] below.
  char** texts = list.GetList(n);
  ASSERT_EQ(n, 3);
  EXPECT_STREQ(texts[0], "one");
  EXPECT_STREQ(texts[2], "three");
  for (int i = 0; i < n; ++i) delete[] texts[i];
  delete[] texts;

  // Only the leading entries that fit whole, each with its newline, and the terminator.
  char small[12];
  // "one\n" and "two\n" take 8 of the 12 bytes; "three\n" needs 6 more plus the terminator, so it
  // is left out whole. All three need 14 + 1 = 15, the size of the next buffer, and 3 bytes cannot
  // hold even the first.
  list.PrintString(small, sizeof small);
  EXPECT_STREQ(small, "one\ntwo\n");
  char exact[15];
  list.PrintString(exact, sizeof exact);
  EXPECT_STREQ(exact, "one\ntwo\nthree\n");
  char tiny[3] = "zz";
  list.PrintString(tiny, sizeof tiny);
  EXPECT_STREQ(tiny, "");

  std::ostringstream out;
  out << list;
  EXPECT_EQ(out.str(), "one\ntwo\nthree\n");
  EXPECT_EQ(list.getstring(), wxString());

  char cut[3];
  // A single object cuts its text wherever the buffer ends, here after two letters and the
  // terminator, unlike the list, which drops an entry that does not fit.
  list.head->PrintString(cut, sizeof cut);
  EXPECT_STREQ(cut, "on");
}

TEST(LexStack, ReferenceStackDeletesOnlyItsEntries) {
  std::vector<std::string> deleted;
  Named a("a", &deleted);
  Named b("b", &deleted);
  {
    LexStack stack;
    EXPECT_EQ(stack.refs, 1);
    EXPECT_EQ(stack.kind, -1);
    // The stack wraps each object in a reference of its own, and Last() looks through it to the
    // object. Both objects are local variables, so deleting them from the stack would destroy them
    // twice.
    stack.Push(&a);
    stack.Push(&b);
    EXPECT_EQ(stack.Last(), &b);
    EXPECT_EQ(stack.count, 2);
    stack.Pop();
    EXPECT_EQ(stack.Last(), &a);
    stack.Push(&b);
  }  // destroys the remaining references only
  EXPECT_TRUE(deleted.empty());
}

TEST(LexStack, OwningStackDeletesWhatIsPopped) {
  std::vector<std::string> deleted;
  {
    // With 0 the stack holds the objects themselves, so Pop() deletes the top one and the stack's
    // destructor deletes what is left.
    LexStack stack(0);
    stack.Push(new Named("a", &deleted));
    stack.Push(new Named("b", &deleted));
    EXPECT_STREQ(stack.Last()->StringValue(), "b");
    stack.Pop();
    EXPECT_EQ(deleted, std::vector<std::string>{"b"});
    stack.Pop();
    EXPECT_EQ(stack.head, nullptr);
    EXPECT_EQ(stack.tail, nullptr);
    EXPECT_EQ(stack.count, 0);
    stack.Pop();  // empty: nothing happens
    EXPECT_EQ(stack.Last(), nullptr);
    stack.Push(new Named("c", &deleted));
  }
  EXPECT_EQ(deleted, (std::vector<std::string>{"b", "a", "c"}));
}

TEST(ListIdx, CursorStopsAtTheEnds) {
  LexList list;
  list.Add(new Named("a"));
  list.Add(new Named("b"));
  ListIdx i(list, 1);
  // The step moves first and then tells whether the cursor still stands on an entry: true on
  // reaching "b", false on passing it. Stepping back afterwards does not return to the tail.
  EXPECT_TRUE(i++);
  EXPECT_STREQ(i.cur->StringValue(), "b");
  EXPECT_FALSE(i++);
  EXPECT_FALSE(i++);  // a cursor off the list stays off
  EXPECT_FALSE(i--);
  ListIdx empty(LexList(), 1);
  EXPECT_FALSE(empty);
}
