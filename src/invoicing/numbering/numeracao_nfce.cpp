#include "invoicing/numbering/numeracao_nfce.h"

#include "platform/pg/pgdireto.h"

namespace VendaFiscal {

namespace {
int InteiroNFCe(const pgdireto::Valor& v) { return v ? v->toInt() : 0; }
}  // namespace

NumeroNFCe ReservarNumeroNFCe(QSqlDatabase db, const QString& cnpj, int serie, int numeroInicial, int estacao,
                              int numeroVenda, const QString& dadosVenda)
{
    // Read committed, so the highest number is read after the lock was granted (a serializable
    // snapshot would be taken before the wait and miss the number the other station just took):
    // each statement of the trip takes its own snapshot. The whole short transaction travels in one
    // trip. Its commit does not wait for the disk: the row is nothing but a number until its
    // document is stored in it (ENVIANDO, CONTINGENCIA), whose commit flushes this one with it; a
    // number lost in a crash before that was never sent and is taken again.
    NumeroNFCe n;
    pgdireto::Lote lote(db);
    lote.Adicionar(QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED"));
    lote.AdicionarPreparado(
        QStringLiteral("SELECT pg_advisory_xact_lock(hashtextextended('nfce_documentos:' || $1::text || ':' || $2::text, "
                       "0)), set_config('synchronous_commit', 'off', true)"),
        {cnpj, QString::number(serie)});
    lote.AdicionarPreparado(
        QStringLiteral(
            "INSERT INTO nfce_documentos (cnpj, modelo, serie, numero, numero_venda, estacao, situacao, dados_venda, "
            "arrendamento) SELECT $1::text, "
            "65, $2::integer, GREATEST(COALESCE((SELECT max(numero) FROM nfce_documentos WHERE cnpj = $1::text AND "
            "modelo = 65 AND serie = $2::integer), (SELECT max(substr(k, 26, 9)::integer) FROM (SELECT "
            "COALESCE(NULLIF(trim(chave_nfce), ''), substring(xml_gerado FROM 'Id=\"NFe([0-9]{44})\"')) AS k FROM "
            "vendas1 WHERE np = 'N') s WHERE k ~ '^[0-9]{44}$' AND substr(k, 7, 14) = $1::text AND substr(k, 21, 2) = "
            "'65' AND substr(k, 23, 3)::integer = $2::integer), 0), $3::integer - 1) + 1, $4::integer, "
            "$5::integer, 'RESERVADO', NULLIF($6, ''), ") +
            kSessaoNFCe + QStringLiteral(" RETURNING id, numero"),
        {cnpj, QString::number(serie), QString::number(numeroInicial), QString::number(numeroVenda),
         QString::number(estacao), dadosVenda},
        [&](const pgdireto::Resultado& r) { n = {InteiroNFCe(r.linhas.at(0).at(0)), InteiroNFCe(r.linhas.at(0).at(1))}; });
    lote.Adicionar(QStringLiteral("COMMIT"));
    try {
        lote.Enviar();
    } catch (...) {
        // a statement of the trip failed: the transaction it opened is left aborted
        try {
            if (!pgdireto::ForaDeTransacao(db)) pgdireto::Executa(db, QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        throw;
    }
    return n;
}

}  // namespace VendaFiscal
