/*
 * Deletes a note and its child rows in one transaction, behind two gates: the status read under a
 * row lock, then the edit lease. Either gate leaves the result false, but only the lease gate
 * fills `recusa`.
 */
#include "invoicing/nfe/exclusao_nfe.h"

#include "invoicing/nfe/edicao_nfe.h"
#include "invoicing/nfe/situacao_nota.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace nfedesk {

bool ExcluirNotaEmDigitacao(QSqlDatabase db, LojaNFe loja, int numero, QString* recusa, int estacao)
{
    bool excluida = false;
    const int l = loja.LojaNova();
    if (recusa)
        recusa->clear();
    funcoes::EmTransacao(db, [&] {
        // Reset inside the lambda too, so a repeated run does not inherit the outcome of the one
        // before.
        excluida = false;
        if (recusa)
            recusa->clear();
        QSqlQuery q(db);
        funcoes::Executa(q,
                         QStringLiteral("SELECT COALESCE(status, ''), COALESCE(cstat, 0), COALESCE(cancela, ''), "
                                        "COALESCE(inutilizado, '') FROM nota1 WHERE numero = :pN AND loja = :pL FOR UPDATE"),
                         {{QStringLiteral(":pN"), numero}, {QStringLiteral(":pL"), l}});
        if (!q.next()
            || LerSituacao(q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString())
                   != Situacao::EmDigitacao)
            return;
        // The lease lasts until the transaction ends, so no form can take the note between this
        // check and the commit.
        if (const auto detentor = EdicaoNFe::TomarNaTransacao(db, l, numero)) {
            if (recusa)
                *recusa = detentor->Mensagem(numero, estacao) + QStringLiteral(" A nota não foi excluída.");
            return;
        }
        // The note's own row goes last, after the rows that belong to it.
        for (const char* tabela : {"nota_volumes", "nota_referenciadas", "nota_importacao", "nota4", "nota3", "nota2", "nota1"})
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE numero = :pN AND loja = :pL").arg(QLatin1String(tabela)),
                                {{QStringLiteral(":pN"), numero}, {QStringLiteral(":pL"), l}}, db);
        excluida = true;
    });
    return excluida;
}

}  // namespace nfedesk
