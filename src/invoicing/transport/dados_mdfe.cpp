/*
 * Loads a whole MDF-e from the database into one DadosMDFe value: first the manifest's own row,
 * then each of its child tables by separate queries. The manifest row decides the outcome, since
 * without it no list is read and the result is empty. Each SELECT and the code reading it are tied
 * by column position alone, so a column added, dropped or moved in one must be matched in the
 * other. COALESCE turns missing values into 0, false or empty text, so the result does not tell an
 * absent value from a stored one of that kind. The insurances need two passes, their endorsements
 * hanging from each insurance's key and not from the manifest's number.
 */
#include "invoicing/transport/preenchimento_mdfe.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace transportdesk {

namespace {

// The rows of one of the manifest's lists, in the order they were written.
template <class Ler>
void lista(QSqlDatabase db, const QString& sql, int numero, Ler&& ler)
{
    // The query lives only for this call, and `ler` sees it already placed on a row; it must take
    // its values out there, since the next turn of the loop moves the same query on. With no rows
    // `ler` is not called and the caller's list stays empty.
    QSqlQuery q(db);
    // Whatever the statement selects by, its placeholder must be called :pNum, because that is the
    // one name bound here. The endorsements use this to pass an insurance's pk in place of the
    // manifest's number.
    funcoes::Executa(q, sql, {{QStringLiteral(":pNum"), numero}});
    while (q.next()) ler(q);
}

}  // namespace

// Returns nullopt only when `mdfe` has no row of this number; a manifest whose lists are all empty
// still comes back as a value, with empty vectors.
std::optional<DadosMDFe> LerDadosMDFe(QSqlDatabase db, int numero)
{
    QSqlQuery q(db);
    // The total and the weight are cast to text in SQL, after COALESCE, so that a null arrives as
    // "0" and is still readable as a decimal below.
    funcoes::Executa(
        q,
        QStringLiteral(
            "SELECT numero, COALESCE(codigo_estado_inicio, 0), COALESCE(codigo_estado_fim, 0), COALESCE(rntrc, ''), "
            "COALESCE(codigo_veiculo, 0), COALESCE(placa_veiculo, ''), COALESCE(renavan, ''), COALESCE(tara, 0), "
            "COALESCE(capacidadekg, 0), COALESCE(capacidadem3, 0), COALESCE(uf_licenciamento_veiculo, 0), "
            "COALESCE(tipo_rodado_veiculo, ''), COALESCE(tipo_carroceria_veiculo, ''), COALESCE(valor_total, 0)::text, "
            "COALESCE(peso_kg, 0)::text, COALESCE(un_medida, ''), COALESCE(tipo_carga, ''), "
            "COALESCE(produto_predominante, ''), COALESCE(gtin::text, ''), COALESCE(ncm, ''), "
            "COALESCE(cep_local_carga, ''), COALESCE(cep_local_descarga, ''), COALESCE(inf_adicionais, ''), "
            "COALESCE(veiculo_tracao_proprio, false), COALESCE(cpfcnpj_proprietario, ''), COALESCE(rntrc_proprietario, ''), "
            "COALESCE(nome_proprietario, ''), COALESCE(ie_proprietario, ''), COALESCE(uf_proprietario, ''), "
            "COALESCE(tipo_proprietario, 0) "
            "FROM mdfe WHERE numero = :pNum"),
        {{QStringLiteral(":pNum"), numero}});
    // Stops before the lists are queried, so child rows without a manifest row are not reported.
    if (!q.next()) return std::nullopt;
    DadosMDFe d;
    // `r` is a reference into `d`, so the assignments below fill the value that is returned, not a
    // copy of it.
    LinhaMDFe& r = d.mdfe;
    // The counter walks the SELECT from left to right: numero is 0, codigo_estado_inicio 1, and so
    // on to tipo_proprietario at 29. A line moved or skipped here shifts every value after it into
    // the wrong field, without any error where the types convert.
    int i = 0;
    r.numero = q.value(i++).toInt();
    r.estadoInicio = q.value(i++).toInt();
    r.estadoFim = q.value(i++).toInt();
    r.rntrc = q.value(i++).toString();
    r.codigoVeiculo = q.value(i++).toInt();
    r.placa = q.value(i++).toString();
    r.renavan = q.value(i++).toString();
    r.tara = q.value(i++).toInt();
    r.capacidadeKg = q.value(i++).toInt();
    r.capacidadeM3 = q.value(i++).toInt();
    r.ufLicenciamento = q.value(i++).toInt();
    r.tipoRodado = q.value(i++).toString();
    r.tipoCarroceria = q.value(i++).toString();
    // Built from the text of the number and not from a double, which cannot hold a fraction such
    // as 0.10 exactly; the weight on the next line is read the same way.
    r.valorTotal = Currency::fromString(q.value(i++).toString());
    r.pesoKg = Decimal::fromString(q.value(i++).toString());
    r.unidade = q.value(i++).toString();
    r.tipoCarga = q.value(i++).toString();
    r.produtoPredominante = q.value(i++).toString();
    r.gtin = q.value(i++).toString();
    r.ncm = q.value(i++).toString();
    r.cepCarga = q.value(i++).toString();
    r.cepDescarga = q.value(i++).toString();
    r.infAdicionais = q.value(i++).toString();
    r.tracaoDeTerceiro = q.value(i++).toBool();
    r.cpfcnpjProprietario = q.value(i++).toString();
    r.rntrcProprietario = q.value(i++).toString();
    r.nomeProprietario = q.value(i++).toString();
    r.ieProprietario = q.value(i++).toString();
    r.ufProprietario = q.value(i++).toString();
    r.tipoProprietario = q.value(i++).toInt();

    // ORDER BY pk is what gives the list its stable order, here and in the lists below; without it
    // the database may return the rows in any order.
    lista(db, QStringLiteral("SELECT COALESCE(codigo_cidade, 0), COALESCE(nome_cidade, '') FROM mdfe_carregamento "
                             "WHERE numero = :pNum ORDER BY pk"),
          numero, [&](const QSqlQuery& l) { d.carregamentos.push_back({l.value(0).toInt(), l.value(1).toString()}); });
    lista(db, QStringLiteral("SELECT COALESCE(uf, '') FROM mdfe_percurso WHERE numero = :pNum ORDER BY pk"), numero,
          [&](const QSqlQuery& l) { d.percurso.push_back(l.value(0).toString()); });
    lista(db, QStringLiteral("SELECT COALESCE(ciot, ''), COALESCE(cpfcnpj_responsavel_ciot, '') FROM mdfe_ciot "
                             "WHERE numero = :pNum ORDER BY pk"),
          numero, [&](const QSqlQuery& l) { d.ciots.push_back({l.value(0).toString(), l.value(1).toString()}); });
    lista(db, QStringLiteral("SELECT COALESCE(nome_condutor, ''), COALESCE(cpf_condutor, '') FROM mdfe_condutores "
                             "WHERE numero = :pNum ORDER BY pk"),
          numero, [&](const QSqlQuery& l) { d.condutores.push_back({l.value(0).toString(), l.value(1).toString()}); });
    lista(db, QStringLiteral("SELECT COALESCE(cpfcnpj_contratante, '') FROM mdfe_contratantes WHERE numero = :pNum ORDER BY pk"),
          numero, [&](const QSqlQuery& l) { d.contratantes.push_back(l.value(0).toString()); });
    // Fifteen columns are read by fixed positions, 0 to 14, so a column inserted in the middle
    // means renumbering all the reads after it.
    lista(db,
          QStringLiteral("SELECT COALESCE(codigo_reboque, 0), COALESCE(placa, ''), COALESCE(renavan, ''), COALESCE(tara, 0), "
                         "COALESCE(capacidadekg, 0), COALESCE(capacidadem3, 0), COALESCE(tipo_carroceria, ''), "
                         "COALESCE(uf_licenciamento, 0), COALESCE(reboque_proprio, false), COALESCE(cpfcnpj_proprietario, ''), "
                         "COALESCE(rntrc, ''), COALESCE(nome_proprietario, ''), COALESCE(ie_proprietario, ''), "
                         "COALESCE(uf_proprietario, ''), COALESCE(tipo_proprietario, 0) FROM mdfe_reboque "
                         "WHERE numero = :pNum ORDER BY pk"),
          numero, [&](const QSqlQuery& l) {
              // A fresh object for each row, so nothing of one trailer carries over to the next.
              ReboqueMDFe b;
              b.codigo = l.value(0).toInt();
              b.placa = l.value(1).toString();
              b.renavan = l.value(2).toString();
              b.tara = l.value(3).toInt();
              b.capacidadeKg = l.value(4).toInt();
              b.capacidadeM3 = l.value(5).toInt();
              b.tipoCarroceria = l.value(6).toString();
              b.ufLicenciamento = l.value(7).toInt();
              b.proprio = l.value(8).toBool();
              b.cpfcnpjProprietario = l.value(9).toString();
              b.rntrc = l.value(10).toString();
              b.nomeProprietario = l.value(11).toString();
              b.ieProprietario = l.value(12).toString();
              b.ufProprietario = l.value(13).toString();
              b.tipoProprietario = l.value(14).toInt();
              d.reboques.push_back(b);
          });
    lista(db, QStringLiteral("SELECT COALESCE(cpfcnpj_fornecedor_vale_pedagio, ''), "
                             "COALESCE(cpfcnpj_responsavel_pagto_vale_pedagio, ''), COALESCE(numero_comprovante, '') "
                             "FROM mdfe_vale_pedagio WHERE numero = :pNum ORDER BY pk"),
          numero, [&](const QSqlQuery& l) {
              d.vales.push_back({l.value(0).toString(), l.value(1).toString(), l.value(2).toString()});
          });
    // pk is selected without COALESCE because it is more than data: the endorsements are looked up
    // by it once this list is complete.
    lista(db, QStringLiteral("SELECT pk, COALESCE(responsavel, ''), COALESCE(nome_seguradora, ''), COALESCE(numero_apolice, ''), "
                             "COALESCE(cpfcnpj_seguradora, '') FROM mdfe_seguros WHERE numero = :pNum ORDER BY pk"),
          numero, [&](const QSqlQuery& l) {
              SeguroMDFe s;
              s.pk = l.value(0).toInt();
              s.responsavel = l.value(1).toString();
              s.nomeSeguradora = l.value(2).toString();
              s.numeroApolice = l.value(3).toString();
              s.cnpjSeguradora = l.value(4).toString();
              d.seguros.push_back(s);
          });
    // Runs after the insurances are all loaded, when the vector no longer grows and its elements
    // keep their place. The loop takes each one by reference, as the endorsements must land in the
    // element inside `d`; a copy would lose them. It costs one query per insurance, and none when
    // there are no insurances.
    for (SeguroMDFe& s : d.seguros)
        lista(db, QStringLiteral("SELECT COALESCE(averbacao, '') FROM mdfe_seguros_averbacao WHERE pk_seguro = :pNum ORDER BY pk"),
              s.pk, [&](const QSqlQuery& l) { s.averbacoes.push_back(l.value(0).toString()); });
    lista(db, QStringLiteral("SELECT COALESCE(tipo_documento, ''), COALESCE(chave_documento, ''), COALESCE(cidade, ''), "
                             "COALESCE(codigo_cidade, 0) FROM mdfe_documentos WHERE numero = :pNum ORDER BY pk"),
          numero, [&](const QSqlQuery& l) {
              d.documentos.push_back({l.value(0).toString(), l.value(1).toString(), l.value(2).toString(), l.value(3).toInt()});
          });
    lista(db, QStringLiteral("SELECT COALESCE(lacre, '') FROM mdfe_lacres WHERE numero = :pNum ORDER BY pk"), numero,
          [&](const QSqlQuery& l) { d.lacres.push_back(l.value(0).toString()); });
    return d;
}

}  // namespace transportdesk
