/*
 * Turns a database error that escapes a tool's main function into one line on stderr and an exit
 * status; exceptions of other types pass through RodarComBanco uncaught.
 */
#include "shell/falha_banco.h"

#include "platform/pg/erro_banco.h"
#include "shell/saida.h"

#include <cstdio>

namespace saida {

QString MensagemFalhaBanco(const QString& programa, const std::exception& e)
{
    QString motivo = QString::fromUtf8(e.what()).simplified();
    // The reason goes inside parentheses, so one closing full stop is dropped: "timeout." becomes
    // "timeout".
    if (motivo.endsWith(u'.')) motivo.chop(1);
    if (motivo.isEmpty()) motivo = QStringLiteral("sem resposta do servidor");
    return QStringLiteral("%1: o banco de dados falhou (%2); nada foi gravado.").arg(programa, motivo);
}

int RodarComBanco(const QString& programa, const std::function<int()>& principal)
{
    try {
        return principal();
    } catch (const EDatabaseError& e) {
        std::fputs(MensagemFalhaBanco(programa, e).toLocal8Bit().constData(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
        return kBanco;
    }
}

}  // namespace saida
