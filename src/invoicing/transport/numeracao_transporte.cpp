/*
 * Moves a document's number sequence forward, for CT-e or MDF-e as the descriptor says. The right
 * is asked first, outside the transaction; then the highest number is read and the sequence moved
 * under one table lock; the change is logged last. The result carries the text to show in either
 * case, and `alterada` tells whether the sequence moved.
 */
#include "invoicing/transport/numeracao_transporte.h"

#include "shell/funcoes_sql.h"

namespace transportdesk {

int MaiorNumeroTransporte(QSqlDatabase db, const Descritor& d)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(MAX(numero), 0) FROM %1").arg(d.Tabela()), {}, db).toInt();
}

QString AcaoNumeracao(const Descritor& d)
{
    return d.documento == Documento::CTe ? QStringLiteral("TFrmAlteraNumCte") : QStringLiteral("TFrmAlteraNumMdfe");
}

NumeracaoTransporte AlterarNumeracaoTransporte(QSqlDatabase db, const Descritor& d, int valor,
                                               const std::function<bool(QString& mensagem)>& direito,
                                               const std::function<void(const QString&)>& registrar)
{
    NumeracaoTransporte r;
    QString negado;
    if (direito && !direito(negado)) {
        r.mensagem = negado.isEmpty() ? QStringLiteral("Você não tem permissão para alterar a numeração.") : negado;
        return r;
    }
    const bool cte = d.documento == Documento::CTe;
    funcoes::EmTransacao(
        db,
        [&] {
            // The result starts blank at each run of the body, so nothing of an earlier run is
            // left in it.
            r = NumeracaoTransporte{};
            // inserts wait while the highest number is read and the sequence moved
            funcoes::ExecuteSQL(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(d.Tabela()), db);
            // Under read committed this statement sees the rows committed while the lock was being
            // waited for.
            const int maior = MaiorNumeroTransporte(db, d);
            // With 120 as the highest number, 120 is refused and 121 accepted. The test has to
            // come before setval, which a rollback does not undo.
            if (valor <= maior) {
                r.mensagem = QStringLiteral("O valor deve ser maior que o último %1 emitido (%2): a numeração não foi alterada.")
                                 .arg(QString::fromUtf8(d.sigla))
                                 .arg(maior);
                return;
            }
            // The last argument marks the value as used: after setval to 121 the next document
            // takes 122.
            funcoes::ValorSQL(QStringLiteral("SELECT setval(pg_get_serial_sequence(:pTabela, 'numero'), :pValor, true)"),
                              {{QStringLiteral(":pTabela"), d.Tabela()}, {QStringLiteral(":pValor"), valor}}, db);
            r.alterada = true;
            r.mensagem = (cte ? QStringLiteral("O Valor atual da Sequencia dos CTes foi alterado para ")
                              : QStringLiteral("O Valor atual da Sequencia dos MDFEs foi alterado para "))
                         + QString::number(valor);
        },
        5, funcoes::Isolamento::LeituraConfirmada);
    // Logged after the transaction, so a refused value leaves no entry.
    if (r.alterada && registrar)
        registrar(QStringLiteral("Numeração do %1 alterada para %2 (próximo: %3)")
                      .arg(QString::fromUtf8(d.sigla))
                      .arg(valor)
                      .arg(valor + 1));
    return r;
}

}  // namespace transportdesk
