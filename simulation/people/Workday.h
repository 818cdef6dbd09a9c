#pragma once
// Work and money on the hour: the car pool takes each resident with a job
// off the lot an hour before the shift starts and brings them back when it
// ends, with the level's pay (wages in the day's statistics), the shift's
// motive changes and a step of job performance; a performance at the top
// with the next level's skills met is a promotion. A child goes to school
// the same way, at the school's hours, and comes back a grade better or
// worse by its mood instead of with pay. Every few days the
// household's bills arrive in the mailbox, where a resident pays them.
// The state lives in the person-data words and the mailbox's data word,
// so a save keeps it and a reload goes on exactly.

#include <cstdint>

namespace tova {

struct CareerLevel;
class ObjectModule;
class cSimulator;
class cXPerson;

// Person-data words of the job: the career id (0 none), the level index
// and the performance (-100..100). A child's school grade is its level
// word: 0 the best, kGradeWorst the worst.
enum JobWord : int32_t {
  kJobCareer = 56,
  kJobLevel = 57,
  kJobPerformance = 63,
  kSchoolGrade = 57,
};

// The careers file's school, which every child attends.
constexpr int32_t kSchoolCareer = -1;
constexpr int32_t kGradeWorst = 14;

// The mailbox: its catalogue GUID and the object-data word holding the
// unpaid bills (its tree pays them through the budget).
constexpr uint32_t kMailboxGuid = 0x4C3A10C0;
constexpr int32_t kDataUnpaidBills = 50;

class Workday {
 public:
  static constexpr int32_t kBillEveryDays = 3;
  static constexpr int32_t kBillHour = 10;
  static constexpr int32_t kBillsAtMost = 30000;
  static constexpr int32_t kPerformanceTop = 100;

  // Called once each time the clock reaches a new hour.
  static void OnHour(ObjectModule& module, cSimulator& simulator);

  // The level a person works at, or null without a job (or as a child).
  static const CareerLevel* JobLevel(const cXPerson& person);
  // The school a resident child goes to, or null (a grown-up, a visitor, a
  // careers file without a school).
  static const CareerLevel* SchoolLevel(const cXPerson& person);
  // What takes the person off the lot by day: the job or the school.
  static const CareerLevel* DayLevel(const cXPerson& person);
  // The hour the car pool comes: the hour before the shift.
  static int32_t CarHour(const CareerLevel& level);
  static int32_t ShiftHours(const CareerLevel& level);

  static void GoToWork(ObjectModule& module, cXPerson& person);
  static void ComeHome(ObjectModule& module, cSimulator& simulator, cXPerson& person);
  // What the household owes each time: a share of what the lot is worth.
  static int32_t BillFor(const cSimulator& simulator);
};

}  // namespace tova
