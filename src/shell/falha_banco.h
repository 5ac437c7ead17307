#pragma once
// A database failure that reaches a command-line tool's main (the server recovering, stopped or
// gone mid-way) ends the tool as a failure it explains, never as the C++ runtime's abort: the
// reason in Portuguese on the error output, with what it means for the work, and the database's
// exit status (saida::kBanco).

#include <QString>

#include <exception>
#include <functional>

namespace saida {

// "qvr-venda: o banco de dados falhou (<reason>); nada foi gravado."
QString MensagemFalhaBanco(const QString& programa, const std::exception& e);

// Runs the tool's main; a database error (EDatabaseError) that leaves it is written so and gives
// kBanco. Where a tool may have written part of its work before the failure, it says so itself.
int RodarComBanco(const QString& programa, const std::function<int()>& principal);

}  // namespace saida
