#pragma once
// What an employee's device may write through /api/op: what the screens offer
// an employee (selling, charging an order, intake and write-off of goods, an
// expense, a withdrawal, a customer and its payment, orders, the day's cash
// closing, their own name and shift), and nothing else. The PC and the
// administrators' devices may write everything (the administrators' list
// aside, which only the PC changes).
//
// The rules are one table, by collection and kind of change, with a few
// field rules where a collection is open to employees only in part (the
// products' counts, their own staff record and shift, the shop's name while
// it is blank).
#include <boost/json/value.hpp>
#include <string_view>

#include "store/db.h"

namespace httpserver {

enum class Role { Administrator, Employee };

// Who writes, as the device's approval says.
struct Writer {
  Role role = Role::Employee;
  std::string_view uid;
};

enum class Verdict { Allowed, Refused, NeedsStored };

// The stored document at a member's path, for the rules that depend on it.
struct Stored {
  const boost::json::value* doc = nullptr;  // null when there is none
};

// Whether `who` may send `member` (one operation, alone or inside a batch).
// Without `stored`, a rule that depends on the stored document answers
// NeedsStored; the caller looks it up and asks again. Conditions ("expect")
// write nothing and are always allowed.
Verdict mayWrite(const Writer& who, const store::OpIn& member, const Stored* stored = nullptr);

// The refusal's message.
inline constexpr const char* kEmployeeRefused =
    "Con tu perfil de empleado no podés hacer este cambio. Pedíselo a un administrador.";

}  // namespace httpserver
