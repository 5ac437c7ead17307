/*
 * Reads the emitter's settings, the customers and the municipalities into plain values, and holds
 * the small text and time conversions the fills share. The readers turn NULL columns into empty
 * texts or default numbers, so callers test for empty or 0, while a row that does not exist comes
 * back as nullopt. Values are taken by position, which ties each SELECT list to the block of
 * assignments below it.
 */
#include "invoicing/transport/partes_transporte.h"

#include "fiscal/framework/pcnauxiliar.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace transportdesk {

// `caracteres` is a set and not a sequence: "12.345-6" without ".-" gives "123456", whatever the
// order of the two marks.
QString SemCaracteres(const QString& texto, const QString& caracteres)
{
    QString s;
    s.reserve(texto.size());
    for (const QChar c : texto)
        if (!caracteres.contains(c))
            s += c;
    return s;
}

int CepNumero(const QString& cep)
{
    bool ok = false;
    // Leading zeros are lost in the number: "01310-100" becomes 1310100. A CEP written with a dot
    // does not parse and gives 0.
    const int n = SemCaracteres(cep, QStringLiteral("-")).trimmed().toInt(&ok);
    return ok ? n : 0;
}

std::optional<EmitenteTransporte> LerEmitente(QSqlDatabase db, int estacao, std::optional<int> loja)
{
    // NULLIF lets a cte_tipo of 0 fall through to cte_tipo_emissao: 0 and 4 give 4, while 2 and 4
    // give 2. An environment never set reads as 1, homologation, so a station without the setting
    // does not issue in production. A column added in the middle of the list shifts the index of
    // those after it.
    QString sql = QStringLiteral(
        "SELECT COALESCE(webservice_uf, ''), COALESCE(emitente_cnpj, ''), COALESCE(emitente_ie, ''), "
        "COALESCE(emitente_razaosocial, ''), COALESCE(emitente_nomefantasia, ''), COALESCE(emitente_logradouro, ''), "
        "COALESCE(emitente_numero, ''), COALESCE(emitente_complemento, ''), COALESCE(emitente_bairro, ''), "
        "COALESCE(emitente_cod_cidade, 0), COALESCE(emitente_cidade, ''), COALESCE(emitente_cep, ''), "
        "COALESCE(emitente_uf, ''), COALESCE(emitente_telefone, ''), COALESCE(geral_regimecrt, ''), "
        "COALESCE(NULLIF(cte_tipo, 0), cte_tipo_emissao, 0), COALESCE(cte_ambiente, 1), COALESCE(mdfe_ambiente, 1), "
        "COALESCE(mdfe_emitente_transportadora, 0), COALESCE(mdfe_tipo_emissao, 0) FROM parametros_nota WHERE estacao = :pEst");
    funcoes::Parametros p{{QStringLiteral(":pEst"), estacao}};
    if (loja) {
        // The text so far ends in the WHERE clause, so the condition must be added before LIMIT 1
        // is joined on.
        sql += QStringLiteral(" AND loja = :wL");
        p.emplace_back(QStringLiteral(":wL"), *loja);
    }
    QSqlQuery q(db);
    funcoes::Executa(q, sql + QStringLiteral(" LIMIT 1"), p);
    if (!q.next())
        return std::nullopt;
    EmitenteTransporte e;
    // Station and store are kept as asked for, so that the same row can be read again later.
    e.estacao = estacao;
    e.loja = loja;
    e.webserviceUf = q.value(0).toString().trimmed();
    e.cnpj = q.value(1).toString();
    e.ie = q.value(2).toString();
    e.razaoSocial = q.value(3).toString().trimmed();
    e.nomeFantasia = q.value(4).toString().trimmed();
    e.logradouro = q.value(5).toString();
    e.numero = q.value(6).toString();
    e.complemento = q.value(7).toString();
    e.bairro = q.value(8).toString();
    e.codCidade = q.value(9).toInt();
    e.cidade = q.value(10).toString();
    e.cep = q.value(11).toString();
    e.uf = q.value(12).toString().trimmed();
    e.telefone = q.value(13).toString();
    e.regimeCrt = q.value(14).toString().trimmed();
    e.cteTipo = q.value(15).toInt();
    e.cteAmbiente = q.value(16).toInt();
    e.mdfeAmbiente = q.value(17).toInt();
    e.mdfeTransportadora = q.value(18).toInt();
    e.mdfeTipoEmissao = q.value(19).toInt();
    return e;
}

std::optional<ClienteTransporte> LerCliente(QSqlDatabase db, int codigo)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT codigo, COALESCE(nome, ''), COALESCE(fantasia, ''), COALESCE(pessoa, ''), "
                                    "COALESCE(cpf, ''), COALESCE(cnpj, ''), COALESCE(ie, ''), COALESCE(telefone, ''), "
                                    "COALESCE(endereco, ''), COALESCE(numero, ''), COALESCE(complemento, ''), "
                                    "COALESCE(bairro, ''), COALESCE(codigo_cidade, ''), COALESCE(nome_cidade, ''), "
                                    "COALESCE(cep, ''), COALESCE(nome_estado, ''), COALESCE(apolice_seguro, ''), "
                                    "COALESCE(email, '') FROM clientes WHERE codigo = :pCod"),
                     {{QStringLiteral(":pCod"), codigo}});
    if (!q.next())
        return std::nullopt;
    ClienteTransporte c;
    c.codigo = q.value(0).toInt();
    c.nome = q.value(1).toString();
    c.fantasia = q.value(2).toString();
    c.pessoa = q.value(3).toString();
    c.cpf = q.value(4).toString();
    c.cnpj = q.value(5).toString();
    c.ie = q.value(6).toString();
    c.telefone = q.value(7).toString();
    c.endereco = q.value(8).toString();
    c.numero = q.value(9).toString();
    c.complemento = q.value(10).toString();
    c.bairro = q.value(11).toString();
    // The city code is stored as text; an empty or non-numeric one becomes 0.
    c.codigoCidade = q.value(12).toString().trimmed().toInt();
    c.nomeCidade = q.value(13).toString();
    c.cep = q.value(14).toString();
    // Trimmed here, as the address fill of the CT-e copies the state without trimming it.
    c.nomeEstado = q.value(15).toString().trimmed();
    c.apoliceSeguro = q.value(16).toString();
    c.email = q.value(17).toString();
    return c;
}


std::vector<std::pair<int, QString>> MunicipiosDoEstado(QSqlDatabase db, const QString& uf)
{
    std::vector<std::pair<int, QString>> r;
    QSqlQuery q(db);
    // A state without rows gives an empty list, not an error.
    funcoes::Executa(q, QStringLiteral("SELECT codigo_cidade, nome_cidade FROM cidades WHERE sigla_estado = :pUF ORDER BY nome_cidade"),
                     {{QStringLiteral(":pUF"), uf.trimmed()}});
    while (q.next()) r.emplace_back(q.value(0).toInt(), q.value(1).toString().trimmed());
    return r;
}

TDateTime MomentoNaLoja(const QString& uf, const QDateTime& agora, const QDate& data)
{
    // the state's legal time (one rule for every document), whatever the machine's zone
    const TDateTime local = MomentoNaUF(agora, uf);
    // Without a given day the day is that of the state's clock, which can differ from the
    // machine's: 01:30 UTC on the 10th is 22:30 on the 9th at -03:00.
    const QDate dia = data.isValid() ? data : local.toQDate();
    // Midnight of the day plus the local time in seconds: 22:30 gives 81000, so a row dated the
    // 5th becomes the 5th at 22:30. The offset is the one in force at `agora`, also for another
    // day, and fractions of a second are dropped.
    return TDateTime::fromQDate(dia).addSecs(local.hour() * 3600 + local.minute() * 60 + local.second()).withOffset(local.offsetSecs());
}

}  // namespace transportdesk
