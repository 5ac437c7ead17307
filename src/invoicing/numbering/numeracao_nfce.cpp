#include "invoicing/numbering/numeracao_nfce.h"

#include "platform/pg/pgdireto.h"

namespace VendaFiscal {

namespace {
// The lease's text: the session's server process and its start, so that a process number the
// server gives again later is not taken for the old session.
const QString kSessaoNFCe = QStringLiteral(
    "(SELECT a.pid || ':' || extract(epoch FROM a.backend_start)::text FROM pg_stat_activity a WHERE a.pid = "
    "pg_backend_pid())");

int InteiroNFCe(const pgdireto::Valor& v) { return v ? v->toInt() : 0; }
}  // namespace

QString ArrendadoAOutraSessaoNFCe(const QString& alias)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid <> pg_backend_pid() AND %1.arrendamento = "
                          "a.pid || ':' || extract(epoch FROM a.backend_start)::text)")
        .arg(alias);
}

void ArrendarDocumentoNFCe(QSqlDatabase db, int id)
{
    pgdireto::ExecutaPreparado(db, QStringLiteral("UPDATE nfce_documentos SET arrendamento = ") + kSessaoNFCe +
                                       QStringLiteral(" WHERE id = $1::integer"),
                               {QString::number(id)});
}

void LiberarDocumentoNFCe(QSqlDatabase db, int id)
{
    if (id <= 0) return;
    try {
        pgdireto::ExecutaPreparado(db, QStringLiteral("UPDATE nfce_documentos SET arrendamento = NULL WHERE id = $1::integer"),
                                   {QString::number(id)});
    } catch (const std::exception&) {
    }
}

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

namespace {

// The row's update: its text and parameters.
std::pair<QString, std::vector<pgdireto::Valor>> AtualizacaoNFCe(int id, const QString& situacao,
                                                                 const DadosDocumentoNFCe& d)
{
    const auto opt = [](const std::optional<int>& v) {
        return v ? pgdireto::Valor(QString::number(*v)) : std::nullopt;
    };
    return {
        // a settled row is nobody's any more
        QStringLiteral("UPDATE nfce_documentos SET situacao = $2::text, chave = COALESCE($3, chave), protocolo = COALESCE($4, "
                       "protocolo), xml_assinado = COALESCE($5, xml_assinado), xml_retorno = COALESCE($6, xml_retorno), "
                       "numero_venda = COALESCE($7::integer, numero_venda), atualizado = CURRENT_TIMESTAMP, arrendamento = "
                       "CASE WHEN $8::boolean OR $2::text IN ('FECHADO', 'CANCELADO', 'INUTILIZADO', 'RECUSADO', "
                       "'DUPLICADO') THEN NULL ELSE arrendamento END WHERE id = $1::integer"),
        {QString::number(id), situacao, d.chave, d.protocolo, d.xmlAssinado, d.xmlRetorno, opt(d.numeroVenda),
         d.liberar ? QStringLiteral("true") : QStringLiteral("false")}};
}

}  // namespace

void AtualizarDocumentoNFCe(QSqlDatabase db, int id, const QString& situacao, const DadosDocumentoNFCe& d)
{
    const auto [sql, parametros] = AtualizacaoNFCe(id, situacao, d);
    pgdireto::ExecutaPreparado(db, sql, parametros);
}

void AtualizarDocumentoNFCe(pgdireto::Lote& lote, int id, const QString& situacao, const DadosDocumentoNFCe& d)
{
    auto [sql, parametros] = AtualizacaoNFCe(id, situacao, d);
    lote.AdicionarPreparado(sql, std::move(parametros));
}

QString SituacaoDocumentoNFCe(QSqlDatabase db, int id)
{
    const auto r = pgdireto::ExecutaPreparado(db, QStringLiteral("SELECT situacao FROM nfce_documentos WHERE id = $1::integer"),
                                              {QString::number(id)});
    return r.vazio() ? QString() : r.linhas[0][0].value_or(QString());
}

}  // namespace VendaFiscal
