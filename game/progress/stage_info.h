#pragma once
// StageInfo: a stage number and what follows from it.

namespace Halvorn {

class StageInfo {
 public:
  explicit StageInfo(int number) : number_(number) {}
  int Number() const { return number_; }
  // Every fifth stage is fought against a boss.
  bool IsBossStage() const { return number_ % 5 == 0; }

 private:
  int number_;
};

}  // namespace Halvorn
