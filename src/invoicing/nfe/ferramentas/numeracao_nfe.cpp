/*
 * Reads and advances a store's note numbering, which is derived from the rows of nota1 and not
 * from a separate counter. Both functions take the sequence number inside a transaction, and the
 * change inserts its row in that same transaction so that check and insert stand together.
 */
#include "invoicing/nfe/ferramentas/numeracao_nfe.h"

#include "invoicing/nfe/diario_operacoes.h"
#include "shell/bancodados.h"
#include "shell/funcoes_sql.h"

namespace nfeferramentas {

int ProximoNumeroNFe(QSqlDatabase db, int loja)
{
    int proximo = 1;
    funcoes::EmTransacao(db, [&] {
        // The sequence number goes through the open voidings before it is returned, so the number
        // shown may differ from the plain one AlterarNumeracaoNFe compares with.
        proximo = nfedesk::DiarioOperacoes::ForaDasInutilizacoesAbertas(
            db, loja, TBancoDados::GeraSequencia(db, QStringLiteral("nota1"), QStringLiteral("numero"), loja));
    });
    return proximo;
}

NumeracaoAlterada AlterarNumeracaoNFe(QSqlDatabase db, int loja, int valor)
{
    NumeracaoAlterada r;
    funcoes::EmTransacao(db, [&] {
        r = NumeracaoAlterada{};
        const int proximo = TBancoDados::GeraSequencia(db, QStringLiteral("nota1"), QStringLiteral("numero"), loja);
        // With 100 as the highest number, proximo is 101: 100 is refused and 101 is accepted.
        if (valor < proximo) {
            r.mensagem = QStringLiteral("O valor deve ser maior que a última nota emitida nesta loja (%1): a numeração não "
                                        "foi alterada.")
                             .arg(proximo - 1);
            return;
        }
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja) VALUES (:pNumero, :pLoja)"),
                            {{QStringLiteral(":pNumero"), valor}, {QStringLiteral(":pLoja"), loja}}, db);
        r.alterada = true;
        r.mensagem = QStringLiteral("O Valor atual da Sequencia das notas foi alterado para %1").arg(valor);
        // The value itself is used up by the bare row, so it counts among the skipped: from 101 to
        // 150 the message names both ends.
        r.mensagem += proximo == valor
                          ? QStringLiteral("\rA numeração %1 não será emitida: inutilize-a.").arg(valor)
                          : QStringLiteral("\rAs numerações de %1 a %2 não serão emitidas: inutilize-as.").arg(proximo).arg(valor);
    });
    return r;
}

}  // namespace nfeferramentas
