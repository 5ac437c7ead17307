/*
 * Gathers in one structure what the database says of a stored note and who is using its number
 * now, for callers that decide whether to overwrite it.
 */
#include "invoicing/nfe/sobrescrita_nfe.h"

#include "invoicing/nfe/diario_operacoes.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace nfedesk {

// With `travar` the row lock is taken first and the number's lock and the editor are looked up
// under it.
EstadoGravadoNFe LerEstadoGravado(QSqlDatabase db, int loja, int numero, bool travar)
{
    EstadoGravadoNFe e;
    QSqlQuery q(db);
    // An open row counts for its whole range: one from 10 to 15 makes note 12 pending, and a null
    // final number stands for a range of one.
    funcoes::Executa(q,
                     QStringLiteral("SELECT COALESCE(n.status, ''), COALESCE(n.cstat, 0), COALESCE(n.cancela, ''), "
                                    "COALESCE(n.inutilizado, ''), COALESCE(TRIM(n.recibo_nfe), '') <> '', EXISTS (SELECT 1 FROM nfe_operacoes o WHERE o.loja = n.loja "
                                    "AND o.modelo = 55 AND o.numero <= n.numero AND COALESCE(o.numero_final, o.numero) >= n.numero "
                                    "AND o.aberta = 'S') "
                                    "FROM nota1 n WHERE n.numero = :pNumero AND n.loja = :pLoja")
                         + (travar ? QStringLiteral(" FOR UPDATE OF n") : QString()),
                     {{QStringLiteral(":pNumero"), numero}, {QStringLiteral(":pLoja"), loja}});
    // A missing note returns the defaults, with no look at the locks.
    if (!q.next())
        return e;
    e.existe = true;
    e.status = q.value(0).toString();
    e.situacao = LerSituacao(e.status, q.value(1).toInt(), q.value(2).toString(), q.value(3).toString());
    e.comRecibo = q.value(4).toBool();
    e.pendente = q.value(5).toBool();
    e.enviando = DiarioOperacoes::NumeroEmUso(db, loja, numero);
    e.detentor = EdicaoNFe::Detentor(db, loja, numero);
    return e;
}

QString MensagemNotaEmEnvio(int numero)
{
    return QStringLiteral("A nota %1 está sendo transmitida agora em outra janela ou estação: aguarde o fim e tente de novo.")
        .arg(numero);
}

}  // namespace nfedesk
