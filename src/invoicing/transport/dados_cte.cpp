/*
 * Loads a CT-e with its notes, value components, measures and parties into one DadosCTe, and
 * checks the key that a complementing or substituting CT-e refers to. LerDadosCTe comes first, as
 * RecusaCTeReferenciado works on its result and queries the cte table again only for the
 * referenced document. An empty text from the check means no objection; otherwise it is the
 * message for the user.
 */
#include "invoicing/transport/preenchimento_cte.h"

#include "fiscal/framework/dfeutil.h"
#include "shell/funcoes_sql.h"

#include <QRegularExpression>

#include <QSqlQuery>

namespace transportdesk {

namespace {

// Null, non-numeric and 0 all mean "no code": 0 gives nullopt, 12 gives 12. This keeps cliente
// from looking up a party that was never chosen.
std::optional<int> codigo(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    bool ok = false;
    const int c = v.toInt(&ok);
    return ok && c != 0 ? std::optional<int>(c) : std::nullopt;
}

// Null becomes a default Currency, the same value the complement check compares against. Other
// values are converted from their text, not through a double.
Currency dinheiro(const QVariant& v) { return v.isNull() ? Currency() : Currency::fromString(v.toString()); }

std::optional<ClienteTransporte> cliente(QSqlDatabase db, std::optional<int> cod)
{
    return cod ? LerCliente(db, *cod) : std::nullopt;
}

}  // namespace

// Returns nullopt when the number has no cte row, before the child tables are queried.
std::optional<DadosCTe> LerDadosCTe(QSqlDatabase db, int numero)
{
    QSqlQuery q(db);
    // Party codes, amounts and dates come without COALESCE, so their nulls reach the reading code:
    // codigo turns them into nullopt, dinheiro into a default amount and toDate into an invalid
    // date.
    funcoes::Executa(
        q,
        QStringLiteral(
            "SELECT numero, emissao, COALESCE(tipo_servico, 0), COALESCE(codigo_cidade_ini::text, ''), "
            "COALESCE(nome_cidade_ini, ''), COALESCE(estado_ini, ''), COALESCE(codigo_cidade_fim::text, ''), "
            "COALESCE(nome_cidade_fim, ''), COALESCE(estado_fim, ''), COALESCE(tomador_servico, 0), codigo_remetente, "
            "codigo_destinatario, codigo_expedidor, codigo_recebedor, codigo_outros, COALESCE(nome_remetente, ''), "
            "COALESCE(nome_destinatario, ''), COALESCE(nome_expedidor, ''), COALESCE(nome_recebedor, ''), "
            "COALESCE(nome_outros, ''), total_servico, valor_receber, COALESCE(cst_icms, ''), bc_icms, aliquota_icms, "
            "valor_icms, predbc_icms, COALESCE(declaracao, false), COALESCE(responsavel_seguro, 1), codigo_seguradora, "
            "COALESCE(nome_seguradora, ''), COALESCE(numero_averbacao_seguro, ''), "
            "COALESCE(outras_caracteristicas::text, ''), COALESCE(produto_predominante, ''), COALESCE(obs, ''), "
            "COALESCE(obscont, ''), COALESCE(obsfisco, ''), COALESCE(rntrc, ''), data_previsao, COALESCE(cfop, 0), "
            "COALESCE(natureza_operacao, ''), COALESCE(tipo_cte, 0), COALESCE(forma_pagamento, 0), "
            "COALESCE(indglobalizado, 'N'), total_carga, COALESCE(chave_cte_referenciada, ''), "
            "COALESCE(indalteratoma, 'N') = 'S' FROM cte WHERE numero = :pNum"),
        {{QStringLiteral(":pNum"), numero}});
    if (!q.next()) return std::nullopt;
    DadosCTe d;
    LinhaCTe& r = d.cte;
    // Values are read by position, so the reads must follow the SELECT's column order exactly:
    // numero is 0, emissao 1, tipo_servico 2. A column added in the middle of one must go at the
    // same place in the other, or each later field takes its neighbour's value.
    int i = 0;
    r.numero = q.value(i++).toInt();
    r.emissao = q.value(i++).toDate();
    r.tipoServico = q.value(i++).toInt();
    r.codigoCidadeIni = q.value(i++).toString();
    r.nomeCidadeIni = q.value(i++).toString();
    r.estadoIni = q.value(i++).toString();
    r.codigoCidadeFim = q.value(i++).toString();
    r.nomeCidadeFim = q.value(i++).toString();
    r.estadoFim = q.value(i++).toString();
    r.tomadorServico = q.value(i++).toInt();
    r.codigoRemetente = codigo(q.value(i++));
    r.codigoDestinatario = codigo(q.value(i++));
    r.codigoExpedidor = codigo(q.value(i++));
    r.codigoRecebedor = codigo(q.value(i++));
    r.codigoOutros = codigo(q.value(i++));
    r.nomeRemetente = q.value(i++).toString();
    r.nomeDestinatario = q.value(i++).toString();
    r.nomeExpedidor = q.value(i++).toString();
    r.nomeRecebedor = q.value(i++).toString();
    r.nomeOutros = q.value(i++).toString();
    r.totalServico = dinheiro(q.value(i++));
    r.valorReceber = dinheiro(q.value(i++));
    r.cstIcms = q.value(i++).toString();
    r.bcIcms = dinheiro(q.value(i++));
    r.aliquotaIcms = dinheiro(q.value(i++));
    r.valorIcms = dinheiro(q.value(i++));
    r.predbcIcms = dinheiro(q.value(i++));
    r.declaracao = q.value(i++).toBool();
    // Unlike the other numeric defaults in the query, a null here arrives as 1, not 0.
    r.responsavelSeguro = q.value(i++).toInt();
    r.codigoSeguradora = codigo(q.value(i++));
    r.nomeSeguradora = q.value(i++).toString();
    r.numeroAverbacaoSeguro = q.value(i++).toString();
    r.outrasCaracteristicas = q.value(i++).toString();
    r.produtoPredominante = q.value(i++).toString();
    r.obs = q.value(i++).toString();
    r.obsCont = q.value(i++).toString();
    r.obsFisco = q.value(i++).toString();
    r.rntrc = q.value(i++).toString();
    r.dataPrevisao = q.value(i++).toDate();
    r.cfop = q.value(i++).toInt();
    r.naturezaOperacao = q.value(i++).toString();
    r.tipoCte = q.value(i++).toInt();
    r.formaPagamento = q.value(i++).toInt();
    r.indGlobalizado = q.value(i++).toString();
    r.totalCarga = dinheiro(q.value(i++));
    r.chaveReferenciada = q.value(i++).toString().trimmed();
    r.alteraTomador = q.value(i++).toBool();

    const funcoes::Parametros pn{{QStringLiteral(":pNum"), numero}};
    QSqlQuery n(db);
    // This list and the two below are ordered by codigo, so repeated loads give the same sequence.
    // A CT-e without such rows just gets an empty list.
    funcoes::Executa(n, QStringLiteral("SELECT COALESCE(nfe_referenciada, '') FROM cte_notas_referenciadas WHERE numero = :pNum "
                                       "ORDER BY codigo"), pn);
    while (n.next()) d.notas.push_back(n.value(0).toString());
    QSqlQuery k(db);
    funcoes::Executa(k, QStringLiteral("SELECT COALESCE(componente, ''), valor FROM cte_componentes WHERE numero = :pNum "
                                       "ORDER BY codigo"), pn);
    while (k.next()) d.componentes.push_back({k.value(0).toString(), dinheiro(k.value(1))});
    QSqlQuery u(db);
    // The quantity is cast to text in SQL and parsed by Decimal, so its decimal digits do not pass
    // through a floating-point value.
    funcoes::Executa(u, QStringLiteral("SELECT COALESCE(un, ''), COALESCE(tipo_medida, ''), COALESCE(qtd, 0)::text "
                                       "FROM cte_unidades WHERE numero = :pNum ORDER BY codigo"), pn);
    while (u.next()) d.unidades.push_back({u.value(0).toString(), u.value(1).toString(), Decimal::fromString(u.value(2).toString())});

    d.remetente = cliente(db, r.codigoRemetente);
    d.destinatario = cliente(db, r.codigoDestinatario);
    d.expedidor = cliente(db, r.codigoExpedidor);
    d.recebedor = cliente(db, r.codigoRecebedor);
    // The other party is loaded only when tomador_servico is 4. With 3 and a codigo_outros of 12,
    // the code stays in the row data but d.outros remains empty.
    if (r.tomadorServico == 4) d.outros = cliente(db, r.codigoOutros);
    d.seguradora = cliente(db, r.codigoSeguradora);
    return d;
}

// The first failing test decides the message. The format tests come before the database lookup,
// and each relies on the earlier ones.
QString RecusaCTeReferenciado(QSqlDatabase db, const DadosCTe& d, const EmitenteTransporte& e)
{
    const int tipo = d.cte.tipoCte;
    // Only types 1 (complement) and 3 (substitution) refer to another CT-e; the rest have nothing
    // to check.
    if (tipo != 1 && tipo != 3) return QString();
    const QString qual = tipo == 1 ? QStringLiteral("complementado") : QStringLiteral("substituído");
    // Separators are removed first, so a key typed in groups is accepted and the length in the
    // message counts only what is left: 43 digits with spaces between them are reported as 43.
    const QString chave = SemCaracteres(d.cte.chaveReferenciada, QStringLiteral(" .-/")).trimmed();
    if (chave.isEmpty()) return QStringLiteral("Informe a chave do CT-e %1, verifique!").arg(qual);
    static const QRegularExpression digitos(QStringLiteral("^\\d{44}$"));
    if (!digitos.match(chave).hasMatch())
        return QStringLiteral("A chave do CT-e %1 deve ter 44 dígitos (%2 informados), verifique!").arg(qual).arg(chave.size());
    if (!ValidarChave(chave)) return QStringLiteral("A chave do CT-e %1 tem o dígito verificador errado, verifique!").arg(qual);
    const QString cnpj = SemCaracteres(e.cnpj, QStringLiteral("./-")).trimmed();
    // Positions count from 0 in the 44-digit key: 6 to 19 hold the issuer's CNPJ and 20 to 21 the
    // document model, 57 for a CT-e. The issuer's CNPJ loses its punctuation above, so
    // 12.345.678/0001-95 is compared as 12345678000195.
    if (chave.mid(20, 2) != QLatin1String("57") || chave.mid(6, 14) != cnpj)
        return QStringLiteral("A chave %1 não é de um CT-e deste emitente (CNPJ %2), verifique!").arg(chave, e.cnpj.trimmed());
    QSqlQuery q(db);
    // The document's own row is excluded, so it cannot refer to itself; if several others hold the
    // key, the one with the highest numero counts.
    funcoes::Executa(q, QStringLiteral("SELECT numero, COALESCE(cstat, 0), COALESCE(cancelado, 'N'), COALESCE(arquivo_transmitido, '') <> '' "
                                       "FROM cte WHERE chave_cte = :pChave AND numero <> :pNum ORDER BY numero DESC LIMIT 1"),
                     {{QStringLiteral(":pChave"), chave}, {QStringLiteral(":pNum"), d.cte.numero}});
    // next() must run first, since the values can be read only once the query stands on a row. No
    // row, a status other than 100 (a null one reads as 0) and an empty transmitted file share one
    // message.
    if (!q.next() || q.value(1).toInt() != 100 || !q.value(3).toBool())
        return QStringLiteral("O CT-e da chave %1 não está autorizado neste sistema: só um CT-e autorizado pode ser %2.").arg(chave, qual);
    // Reached only with status 100, so a cancelled row whose status has changed is reported above
    // as not authorised.
    if (q.value(2).toString().trimmed() == QLatin1String("S"))
        return QStringLiteral("O CT-e da chave %1 está cancelado e não pode ser %2.").arg(chave, qual);
    // Only a complement needs an amount above zero; a null total was loaded as a default Currency
    // and is refused here too.
    if (tipo == 1 && !(d.cte.totalServico > Currency()))
        return QStringLiteral("Informe o valor do complemento em \"Total Serviço\" (aba Valores), verifique!");
    return QString();
}

}  // namespace transportdesk
