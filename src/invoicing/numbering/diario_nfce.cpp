/*
 * Writes and reads the state and lease of the rows of nfce_documentos. ArrendarDocumentoNFCe
 * writes the lease text, ArrendadoAOutraSessaoNFCe tests it inside SQL, and LiberarDocumentoNFCe
 * or an update that settles the row clears it. Both AtualizarDocumentoNFCe overloads share one
 * statement, run at once or queued on a lot. The filter of open rows goes into the listing
 * statement, which a sale can queue.
 */
#include "invoicing/numbering/diario_nfce.h"

#include "platform/pg/pgdireto.h"

namespace VendaFiscal {

// The text compared must be built exactly as kSessaoNFCe builds it, or live leases would look
// ended. This session's own pid is left out, so a row it leased itself gives false, as does a NULL
// lease.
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
    // NumeroNFCe::id starts at 0, so a caller that reserved no row sends nothing here.
    if (id <= 0) return;
    try {
        pgdireto::ExecutaPreparado(db, QStringLiteral("UPDATE nfce_documentos SET arrendamento = NULL WHERE id = $1::integer"),
                                   {QString::number(id)});
    } catch (const std::exception&) {
    }
}

namespace {

// The row's update: its text and parameters.
std::pair<QString, std::vector<pgdireto::Valor>> AtualizacaoNFCe(int id, const QString& situacao,
                                                                 const DadosDocumentoNFCe& d)
{
    // An absent number goes as NULL, which COALESCE turns into "keep the column"; a 0 that is
    // present does overwrite it.
    const auto opt = [](const std::optional<int>& v) {
        return v ? pgdireto::Valor(QString::number(*v)) : std::nullopt;
    };
    // The values follow $1 to $8 in order. The lease is decided by the new state: RECUSADO clears
    // it even with `liberar` false, ENVIANDO keeps it, and AUTORIZADO clears it when `liberar` is
    // true.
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
    // A missing row and a row whose state is NULL both read as empty.
    return r.vazio() ? QString() : r.linhas[0][0].value_or(QString());
}

// A statement that embeds this must name the table `d` and bind CNPJ and station as $1 and $2. A
// row with a NULL numero_venda matches no pair and stays in; CONTINGENCIA is not among the states
// taken.
QString FiltroAbertasNFCe()
{
    return QStringLiteral("d.cnpj = $1::text AND d.modelo = 65 AND d.estacao = $2::integer AND d.situacao "
                          "IN ('RESERVADO', 'ENVIANDO', 'AUTORIZADO', 'SEM_RESPOSTA') AND NOT EXISTS "
                          "(SELECT 1 FROM vendas_nfce_off o WHERE d.numero_venda IN "
                          "(o.numero_venda_sem_retorno, o.numero_venda_off)) AND NOT ") +
           ArrendadoAOutraSessaoNFCe(QStringLiteral("d"));
}

QString ListaAbertasNFCe()
{
    return QStringLiteral("SELECT d.id FROM nfce_documentos d WHERE ") + FiltroAbertasNFCe() +
           QStringLiteral(" ORDER BY d.id");
}

void ListarNFCeAbertas(pgdireto::Lote& lote, const QString& cnpj, int estacao, std::vector<int>& ids)
{
    // `ids` is captured by reference, so it must outlive the sending of the lot.
    lote.AdicionarPreparado(ListaAbertasNFCe(), {cnpj, QString::number(estacao)}, [&ids](const pgdireto::Resultado& r) {
        ids.clear();
        for (const auto& l : r.linhas) ids.push_back(l[0] ? l[0]->toInt() : 0);
    });
}

}  // namespace VendaFiscal
