/*
 * Pins down the order in which SmartVariable runs its hooks around a write, and what each hook can
 * see. Hooks attaches itself to a variable and writes one journal line per call, which the tests
 * compare as text. The before hook decides the value that is stored, and the change and after
 * hooks are told that value.
 */
#include "framework/extensions/smart_variable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orvelkit::UI::BeforeChangeDelegate;
using Orvelkit::UI::ChangeDelegate;
using Orvelkit::UI::SmartVariable;

namespace {

// Writes what each hook saw, including the value held at that moment.
template <class T>
struct Hooks {
  SmartVariable<T>* variable = nullptr;
  std::vector<std::string> journal;
  bool keepOld = false;

  static std::string Text(const T& v) {
    // std::to_string has no overload for std::string, so the branch must be chosen at compile
    // time.
    if constexpr (std::is_same_v<T, std::string>) {
      return v;
    } else {
      return std::to_string(v);
    }
  }
  T Before(const T& previous, const T& next) {
    journal.push_back("before " + Text(previous) + "->" + Text(next));
    // Returning the previous value vetoes the write; returning next lets it through.
    return keepOld ? previous : next;
  }
  // Value() is read during the call, so the journal shows whether the store has already happened.
  void Change(const T& v) { journal.push_back("change " + Text(v) + " held " + Text(variable->Value())); }
  void After(const T& v) { journal.push_back("after " + Text(v) + " held " + Text(variable->Value())); }

  // The delegates keep this object's address, so it must stay in place and alive for as long as
  // the variable is written.
  void Attach(SmartVariable<T>& v) {
    variable = &v;
    v.BeforeChange = BeforeChangeDelegate<T>::template Bind<&Hooks::Before>(this);
    v.OnChange.Add(ChangeDelegate<T>::template Bind<&Hooks::Change>(this));
    v.AfterChange.Add(ChangeDelegate<T>::template Bind<&Hooks::After>(this));
  }
};

TEST(SmartVariableTest, HooksRunBeforeOnChangeStoreAfterInThatOrder) {
  SmartVariable<int> tab(-1);
  Hooks<int> hooks;
  hooks.Attach(tab);
  EXPECT_TRUE(hooks.journal.empty());  // the constructor ran no hook
  tab.SetValue(2);
  EXPECT_EQ(hooks.journal, (std::vector<std::string>{"before -1->2", "change 2 held -1", "after 2 held 2"}));
  EXPECT_EQ(tab.Value(), 2);
}

TEST(SmartVariableTest, ABeforeHookReturningThePreviousValueKeepsItButStillNotifies) {
  SmartVariable<int> tab(3);
  Hooks<int> hooks;
  hooks.keepOld = true;
  hooks.Attach(tab);
  tab.SetValue(8);
  EXPECT_EQ(tab.Value(), 3);
  // The change and after hooks get the 3 that was kept, not the requested 8.
  EXPECT_EQ(hooks.journal, (std::vector<std::string>{"before 3->8", "change 3 held 3", "after 3 held 3"}));
}

TEST(SmartVariableTest, WritingTheSameValueRunsEveryHookAgain) {
  SmartVariable<int> tab(0);
  Hooks<int> hooks;
  hooks.Attach(tab);
  tab.SetValue(0);
  tab.SetValue(0);
  // Two writes with three hooks each give six lines, though the value stays 0.
  EXPECT_EQ(hooks.journal.size(), 6u);
}

TEST(SmartVariableTest, WorksWithoutHooksAndWithTextValues) {
  SmartVariable<int> bare(5);
  bare.SetValue(6);
  EXPECT_EQ(bare.Value(), 6);

  SmartVariable<std::string> name("a");
  Hooks<std::string> hooks;
  hooks.Attach(name);
  name.SetValue("b");
  EXPECT_EQ(name.Value(), "b");
  EXPECT_EQ(hooks.journal, (std::vector<std::string>{"before a->b", "change b held a", "after b held b"}));
}

}  // namespace
