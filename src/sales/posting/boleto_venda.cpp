/*
 * Works on the bank slip settings of a sale, held in the work table named by t.boleto.
 * PrepararBoleto picks the account and lays out one slip number for each instalment;
 * GravarLoteBoleto copies the settings, with the customer's and the issuer's data, into a row of
 * boletos and returns what that row holds about the issuer. Both use the work table's first row by
 * lancamento and throw EVenda when there is none. Only PrepararBoleto checks that the account code
 * is positive.
 */
#include "sales/posting/boleto_venda.h"

#include "finance/core/nosso_numero.h"
#include "sales/posting/sql_venda.h"

namespace UFuncoesVendas {

using namespace sql;

using Financeiro::kColunasContadorNossoNumero;
using Financeiro::SqlContadorNossoNumero;

Boleto PrepararBoleto(QSqlDatabase db, const TabelasVenda& t, int parcelas)
{
    // The account is left joined, so a settings row whose account is not registered still comes
    // back. Only the first two result columns are read below: the account code and the counter.
    const auto r = Q(db,
                     SqlContadorNossoNumero(QStringLiteral("SELECT w.codigo_conta, ") + kColunasContadorNossoNumero +
                                            QStringLiteral("COALESCE(w.carteira, '') AS carteira, "
                                                           "COALESCE(c.nosso_numero_inicial, 0) AS inicial FROM ") +
                                            t.boleto +
                                            QStringLiteral(" w LEFT JOIN contas c ON c.codigo = w.codigo_conta ORDER "
                                                           "BY w.lancamento LIMIT 1")),
                     {N(parcelas)});
    // With the left join, no row can only mean that the work table is empty.
    if (r.vazio()) throw EVenda(QStringLiteral("A venda no boleto não tem os dados do boleto, verifique!"));
    Boleto b;
    b.ativo = true;
    b.codigoConta = Int(r.linhas[0][0]);
    if (b.codigoConta <= 0) throw EVenda(QStringLiteral("Informe a conta bancária do boleto, verifique!"));
    const qint64 ultimo = r.linhas[0][1] ? r.linhas[0][1]->toLongLong() : 0;
    // The counter value is taken as the last number of the sale's block, and the list is filled in
    // ascending order, one number for each instalment. With 3 instalments and 107 as the last, i
    // runs 3, 2, 1 and gives 105, 106, 107.
    for (int i = parcelas; i >= 1; --i) b.nossosNumeros.push_back(ultimo - i + 1);
    return b;
}

CedenteBoleto GravarLoteBoleto(QSqlDatabase db, const TabelasVenda& t, int numero, int estacao, int cliente,
                               int parcelaFim)
{
    // One statement inserts the row and returns it, so the values handed back are those stored.
    // The SELECT list must match the INSERT columns position by position. The customer, the
    // account and the station's parametros_nota are left joined: a missing one leaves its columns
    // null instead of dropping the row. Punctuation is stripped from postal codes and tax numbers,
    // 123.456.789-09 becoming 12345678909, and a customer whose pessoa is neither F nor J gets a
    // null tax number. The parameters are bound as $1 sale, $2 last instalment, $3 customer, $4
    // station, not in the order of the function's arguments.
    const auto r = Q(
        db,
        QStringLiteral(
            "INSERT INTO boletos (codigo_conta, mensagem_local_pagamento, especie, moeda, aceite, carteira, "
            "valor_juros_mora, valor_porc_juros_multa, valor_porc_desconto, valor_porc_abatimento, dias_protesto, "
            "dias_multa, dias_desconto, dias_abatimento, mensagem, instrucao1, instrucao2, instrucao3, "
            "tipo_dias_protesto, layout, desconto_em_reais, modalidade, numero_venda, sacado_nome, sacado_endereco, "
            "sacado_numero, sacado_bairro, sacado_nome_cidade, sacado_nome_estado, sacado_cep, sacado_complemento, "
            "sacado_email, sacado_telefone, sacado_pessoa, sacado_cnpjcpf, cedente_numero_agencia, "
            "cedente_numero_conta, cedente_digito_conta, cedente_digito_agencia, cedente_codigo, "
            "cedente_codigo_convenio, cedente_pessoa, cedente_nome_cidade, cedente_nome_estado, cedente_cpf_cnpj, "
            "cedente_nome, cedente_bairro, cedente_cep, cedente_complemento, cedente_logradouro, cedente_telefone, "
            "parcela_ini, parcela_fim) SELECT w.codigo_conta, w.mensagem_local_pagamento, w.especie, w.moeda, "
            "w.aceite, w.carteira, w.valor_juros_mora, w.valor_porc_juros_multa, w.valor_porc_desconto, "
            "w.valor_porc_abatimento, w.dias_protesto, w.dias_multa, w.dias_desconto, w.dias_abatimento, w.mensagem, "
            "w.instrucao1, w.instrucao2, w.instrucao3, w.tipo_dias_protesto, w.layout, w.desconto_em_reais, "
            "w.modalidade, $1::integer, cl.nome, cl.endereco, cl.numero, cl.bairro, cl.nome_cidade, cl.nome_estado, "
            "translate(cl.cep, '-.', ''), cl.complemento, cl.email, cl.telefone, cl.pessoa, CASE cl.pessoa WHEN 'F' "
            "THEN translate(cl.cpf, '.-', '') WHEN 'J' THEN translate(cl.cnpj, '.-/', '') END, c.numero_agencia, "
            "c.n_conta, c.digito_conta, c.digito_agencia, c.codigo_cedente, c.codigo_convenio, c.pessoa, "
            "c.nome_cidade, c.nome_estado, translate(c.cpf_cnpj, '.-/', ''), c.nome_conta, pn.emitente_bairro, "
            "translate(pn.emitente_cep, '-.', ''), pn.emitente_complemento, pn.emitente_logradouro, "
            "pn.emitente_telefone, 1, $2::integer FROM ") +
            t.boleto +
            QStringLiteral(
                " w LEFT JOIN contas c ON c.codigo = w.codigo_conta LEFT JOIN clientes cl ON cl.codigo = $3::integer "
                "LEFT JOIN LATERAL (SELECT emitente_bairro, emitente_cep, emitente_complemento, emitente_logradouro, "
                "emitente_telefone FROM parametros_nota WHERE estacao = $4::integer LIMIT 1) pn ON true ORDER BY "
                "w.lancamento LIMIT 1 RETURNING lancamento, (SELECT replace(COALESCE(nome_banco, ''), ' ', '') FROM "
                "contas WHERE codigo = boletos.codigo_conta), COALESCE(layout, ''), COALESCE(cedente_pessoa, 'F'), "
                "cedente_numero_agencia, cedente_numero_conta, cedente_digito_conta, cedente_codigo_convenio, "
                "cedente_digito_agencia, cedente_nome_cidade, cedente_nome_estado, cedente_cpf_cnpj, cedente_bairro, "
                "regexp_replace(COALESCE(cedente_cep, ''), '[^0-9]', '', 'g'), cedente_complemento, "
                "cedente_logradouro, cedente_nome, cedente_telefone"),
        {N(numero), N(parcelaFim), N(cliente), N(estacao)});
    if (r.vazio()) throw EVenda(QStringLiteral("A venda no boleto não tem os dados do boleto, verifique!"));
    // Read by position, so these indexes must follow the RETURNING list. The account's digit (6)
    // and the branch's digit (8) are not adjacent: the agreement code sits between them.
    const auto& l = r.linhas[0];
    CedenteBoleto c;
    c.lote = Int(l[0]);
    // The query has already removed the spaces from the bank's name, so "Meu Banco" gives
    // "cobMeuBanco". The layout gets its own prefix, and an empty layout leaves just "l".
    c.cobranca = QStringLiteral("cob") + Txt(l[1]);
    c.layout = QStringLiteral("l") + Txt(l[2]);
    // The query turns a null person type into F, so an account without one counts as an
    // individual. Case and outer spaces are ignored; any other text, even an empty one, gives
    // false.
    c.pessoaFisica = Txt(l[3]).trimmed().toUpper() == QLatin1String("F");
    c.agencia = Txt(l[4]);
    c.conta = Txt(l[5]);
    c.digitoConta = Txt(l[6]);
    c.convenio = Txt(l[7]);
    c.digitoAgencia = Txt(l[8]);
    // The issuer's data has two sources: city, state, tax number and name come from the bank
    // account, while district, postal code, complement, street and phone come from the station's
    // parametros_nota.
    c.cidade = Txt(l[9]);
    c.estado = Txt(l[10]);
    c.cpfCnpj = Txt(l[11]);
    c.bairro = Txt(l[12]);
    c.cep = Txt(l[13]);
    c.complemento = Txt(l[14]);
    c.logradouro = Txt(l[15]);
    c.nome = Txt(l[16]);
    c.telefone = Txt(l[17]);
    return c;
}

}  // namespace UFuncoesVendas
