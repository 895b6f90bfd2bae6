#pragma once
// Opening an address or a document with the user's default program.
#include <QString>

// Hands the target to the default-program opener, working in "/", and does not look at the
// result: a target nothing can open fails quietly.
void ShellOpen(const QString& target);
