/*
 * Builds the generic text receipt of a sale as a list of raw writes, without reading the database
 * or sending anything to a printer. ReciboTexto runs the parts in paper order, each appending to
 * the same list: heading, items, totals, then the optional promissory note, instalment lists,
 * product tickets and exchange voucher. Settings switch the optional parts on, and two of them may
 * first ask the user through pergunta. Since the list is what the printer receives, the order of
 * the calls is the order on paper, and the cuts between parts depend on it. The time is passed in,
 * so the whole receipt carries a single moment.
 */
#include "sales/print/recibo_texto.h"

namespace UFuncoesVendas {

namespace {

using namespace texto;

// Decodes literals as UTF-8, which labels with accents or the "§" sign need.
QString S(const char* t) { return QString::fromUtf8(t); }

// Writes the sale's identification, then optional lines for the pickup number, tax number, points,
// address and vehicle, each under its own setting or data.
void cabecalhoRecibo(Escritas& e, const DadosVenda& d, const AjustesImpressao& a, const QDateTime& agora)
{
    const Registro& v = d.venda;
    const bool vista = v.Texto(S("tipo")).trimmed().toUpper() == QLatin1String("V");
    e.push_back(Ln(Tracos(46)));
    e.push_back(Branco());
    CabecalhoEmpresa(e, a.empresa);
    e.push_back(Ln(C(a.empresa.cnpj)));
    e.push_back(Branco());
    e.push_back(Ln(C(S("VENDA A ") + (vista ? S("VISTA") : S("PRAZO")) + S(" - Sem Valor Fiscal"))));
    e.push_back(Branco());
    e.push_back(Ln(L(S("Data: ") + Data(agora.date()), 20) + R(S("Hora: ") + Hora(agora.time()), 28)));
    e.push_back(Branco());
    const QString emissao = Data(v.Data(S("emissao")));
    // The line of business chooses the label: 1 prints Documento, 2 prints OS. With any other
    // value the whole line is left out, the issue date included.
    if (a.ramoAtividade == 1)
        e.push_back(Ln(L(S("Documento: ") + v.Texto(S("documento")), 25) + R(S("Emissao: ") + emissao, 23)));
    else if (a.ramoAtividade == 2)
        e.push_back(Ln(L(S("OS N§: ") + v.Texto(S("documento")), 25) + R(S("Emissão: ") + emissao, 23)));
    if (a.venda.Logico(S("imprimir_senha_para_retirada"))) {
        e.push_back(Branco());
        e.push_back(Ln(C(S("N§ Senha: ") + v.Texto(S("sequencia_dia")))));
        e.push_back(Branco());
    }
    e.push_back(Ln(L(S("Vendedor: ") + v.Texto(S("codigo_vendedor")) + S(" - ") + v.Texto(S("nome_vendedor")).trimmed(), 48)));
    e.push_back(Branco());
    e.push_back(Ln(L(S("Cliente: ") + v.Texto(S("codigo_cliente")) + S(" - ") + v.Texto(S("nome_cliente")).trimmed(), 48)));
    if (!v.Texto(S("cpf_cnpj_cliente")).isEmpty())
        e.push_back(Ln(L(S("CPF\\CNPJ: ") + v.Texto(S("cpf_cnpj_cliente")), 48)));
    // The setting may be stored as the letter "S" or as a logical value, so both readings are
    // tried.
    if (a.pontos.Texto(S("ativo")).trimmed().toUpper() == QLatin1String("S") || a.pontos.Logico(S("ativo")))
        e.push_back(Ln(L(S("Pontos Acumulados: ") + d.cliente.Texto(S("pontos")), 48)));
    if (a.caixa.Texto(S("extrato_cliente")).trimmed().toUpper() == QLatin1String("I")) {
        const Registro& c = d.cliente;
        const QString end = c.Texto(S("endereco")) + S(", ") + c.Texto(S("numero")) + S(", ") + c.Texto(S("bairro")) +
                            S(", ") + c.Texto(S("nome_cidade")) + S(" - ") + c.Texto(S("nome_estado")) + S(", ") +
                            c.Texto(S("cep"));
        // The label takes 10 of the 48 columns, which leaves 38 for the start of the address; the
        // loop below continues from character 38 in pieces of 48. An address of 100 characters
        // gives 38, 48 and 14; one of 38 or fewer gives no extra line. The 38 here and the loop's
        // start must change together.
        e.push_back(Ln(L(S("Endereco: ") + end.left(38), 48)));
        for (int i = 38; i < end.size(); i += 48) e.push_back(Ln(L(end.mid(i, 48), 48)));
        e.push_back(Ln(L(S("Telefone: ") + c.Texto(S("telefone")), 48)));
        e.push_back(Ln(L(S("Email: ") + c.Texto(S("email")), 48)));
        // A vehicle counts as present with a plate, with a fleet number, or with model and km
        // together. A model alone is not enough.
        const bool veiculo = !v.Texto(S("placa")).trimmed().isEmpty() ||
                             (!v.Texto(S("modelo")).trimmed().isEmpty() && !v.Texto(S("km")).trimmed().isEmpty()) ||
                             !v.Texto(S("frota")).trimmed().isEmpty();
        // Nested in the address block, so the vehicle lines need extrato_cliente "I" as well as
        // this setting.
        if (a.os.Texto(S("incluir_mecanico")).trimmed().toUpper() == QLatin1String("S") && veiculo) {
            e.push_back(Ln(L(S("Placa: ") + v.Texto(S("placa")) + S("  Veiculo: ") + v.Texto(S("modelo")) + S("  Marca: ") +
                                 d.marcaVeiculo, 48)));
            e.push_back(Ln(L(S("KM:    ") + v.Texto(S("km")) + S("  Frota:   ") + v.Texto(S("frota")), 48)));
        }
    }
}

// Two lines per item: code and name, then the amounts. Services follow under their own title, and
// only when the sale has some.
void itensRecibo(Escritas& e, const DadosVenda& d)
{
    e.push_back(Ln(Tracos(48)));
    e.push_back(Ln(L(S("Codigo"), 13) + L(S("Descricao do Produto"), 32)));
    e.push_back(Ln(L(S("Valor Un."), 14) + S(" x ") + L(S("QTD"), 6) + L(S("- Desc."), 8) + L(S("Valor Total"), 11)));
    e.push_back(Ln(Tracos(48)));
    for (const Registro& i : d.itens) {
        e.push_back(Ln(L(i.Texto(S("codigo_produto")), 13) + S(" - ") + L(i.Texto(S("nome_produto")).trimmed(), 32)));
        // The widths add up to 14+3+6+3+8+3+10 = 47, one short of the 48-column line; widening a
        // field means taking the space from another.
        e.push_back(Ln(R(Dinheiro(i.Moeda(S("valor_un"))), 14) + S(" x ") + R(Quantidade(i.Numero(S("qtd"))), 6) + S(" - ") +
                       R(Dinheiro(i.Moeda(S("desconto"))), 8) + S(" = ") + R(Dinheiro(i.Moeda(S("valor_total"))), 10)));
    }
    if (!d.servicos.empty()) {
        e.push_back(Branco());
        e.push_back(Ln(C(S("Servicos"))));
        e.push_back(Ln(Tracos(48)));
        for (const Registro& s : d.servicos) {
            e.push_back(Ln(L(s.Texto(S("codigo_servico")), 13) + S(" - ") + L(s.Texto(S("servico")).trimmed(), 32)));
            e.push_back(Ln(R(Dinheiro(s.Moeda(S("valor"))), 14) + S(" X ") + R(Quantidade(s.Numero(S("qtd"))), 10) + S(" = ") +
                           R(Dinheiro(s.Moeda(S("valor_total"))), 14)));
        }
    }
    e.push_back(Branco());
}

QByteArray totalLinha(const char* rotulo, Currency v) { return Ln(S(rotulo) + R(Dinheiro(v), 14)); }

// The middle part depends on tipo; the notes and the messages at the end are printed for any tipo.
void totaisRecibo(Escritas& e, const DadosVenda& d, const AjustesImpressao& a, const QDateTime& agora)
{
    const Registro& v = d.venda;
    const QString tipo = v.Texto(S("tipo")).trimmed().toUpper();
    if (tipo == QLatin1String("P")) {
        LinhasParcelas(e, d.parcelas, agora.date(), S("§- "));
        e.push_back(Ln(Tracos(48)));
        // The discount line appears only when there is one, while the subtotal and total are
        // printed even at zero.
        if (v.Moeda(S("desconto")) > Currency()) e.push_back(totalLinha("Total de Desconto ----->  ", v.Moeda(S("desconto"))));
        e.push_back(totalLinha("Sub Total-------------->  ", v.Moeda(S("sub_total"))));
        e.push_back(totalLinha("Total ----------------->  ", v.Moeda(S("total"))));
        // The customer's total debt is shown for credit sales only, and only when the shop's
        // setting asks for it.
        if (a.venda.Logico(S("imprimir_total_devedor"))) {
            e.push_back(Branco());
            e.push_back(Ln(Tracos(48)));
            e.push_back(Ln(S("Total debitos ---------> ") + R(Dinheiro(d.debito), 23)));
        }
    } else if (tipo == QLatin1String("V")) {
        const QString formas = a.venda.Texto(S("imprimir_formas_pagto")).trimmed().toUpper();
        // Decides line by line from imprimir_formas_pagto: "N" prints the line even at zero, "S"
        // only when the amount is above zero, and any other value leaves just the lines marked
        // sempre. With Dinheiro 50 and Cartao 0, "N" prints both, "S" prints Dinheiro, and a blank
        // setting prints neither, leaving Total and Troco.
        const auto linha = [&](const QString& rotulo, const char* coluna, bool sempre) {
            const Currency valor = v.Moeda(S(coluna));
            if (sempre || formas == QLatin1String("N") || (formas == QLatin1String("S") && valor > Currency()))
                e.push_back(Ln(rotulo + R(Dinheiro(valor), 14)));
        };
        linha(S("Sub Total....: "), "sub_total", false);
        linha(S("Desconto.....: "), "desconto", false);
        linha(S("Acrescimo....: "), "juros", false);
        linha(S("Total........: "), "total", true);
        linha(S("Dinheiro.....: "), "dinheiro", false);
        linha(S("Cheque-Bom...: "), "cheque_bom", false);
        linha(S("Cheque-Pre...: "), "cheque_pre", false);
        linha(S("Cartao.......: "), "cartao", false);
        linha(S("PIX..........: "), "ticket", false);
        // The label of this line is worked out from the sale's own description of the other
        // payment, unlike the fixed ones around it.
        linha(RotuloOutros(v.Texto(S("descricao_outros"))), "outros", false);
        linha(S("Troco........: "), "troco", true);
    }
    Observacoes(e, v);
    e.push_back(Ln(Tracos(48)));
    // Reads the settings mensagem1 to mensagem5; blank ones are skipped without leaving a gap.
    for (int i = 1; i <= 5; ++i) {
        const QString m = a.venda.Texto(S("mensagem") + QString::number(i));
        if (!m.trimmed().isEmpty()) e.push_back(Ln(m));
    }
}

// The caller has already checked that the sale is on credit and that the note is wanted; nothing
// here tests it again.
void promissoria(Escritas& e, const DadosVenda& d, const AjustesImpressao& a, const QDateTime& agora)
{
    const Registro& v = d.venda;
    // With cortar_papel on, blank lines and a cut put the note on its own piece of paper;
    // otherwise it continues below the receipt.
    if (a.venda.Texto(S("cortar_papel")).trimmed().toUpper() == QLatin1String("S")) {
        Brancos(e, 4);
        e.push_back(kCorte);
    }
    e.push_back(Branco());
    e.push_back(Ln(Tracos(48)));
    e.push_back(Ln(C(S("Nota promissoria - Emissao: ") + Data(v.Data(S("emissao"))))));
    e.push_back(Branco());
    e.push_back(Ln(L(S("Pagarei por esta unica via de NOTA PROMISSORIA"), 48)));
    e.push_back(Ln(L(S("a: ") + a.empresa.fantasia + S(","), 48)));
    e.push_back(Ln(L(S("CNPJ: ") + a.empresa.cnpj + S(", ou a sua ordem os"), 48)));
    e.push_back(Ln(L(S("valores abaixo mencionados, nos respectivos"), 48)));
    e.push_back(Ln(L(S("vencimentos em moeda corrente deste pais sob"), 48)));
    e.push_back(Ln(L(S("as penas cabiveis pela lei vigente."), 48)));
    e.push_back(Branco());
    e.push_back(Ln(C(S("Vencimentos - ") + v.Texto(S("numero")))));
    e.push_back(Ln(Tracos(48)));
    // The same instalments as in the totals, repeated because the note may be cut off from the
    // receipt and has to state its due dates itself.
    LinhasParcelas(e, d.parcelas, agora.date(), S("§- "));
    e.push_back(Ln(Tracos(48)));
    e.push_back(totalLinha("Total ----------------->  ", v.Moeda(S("total"))));
    e.push_back(Branco());
    e.push_back(Ln(C(Tracos(38))));
    e.push_back(Ln(S("     Assinatura")));
    e.push_back(Ln(S("     ") + v.Texto(S("nome_cliente"))));
    const QString pessoa = d.cliente.Texto(S("pessoa")).trimmed().toUpper();
    const QString cpf = d.cliente.Texto(S("cpf")).trimmed(), cnpj = d.cliente.Texto(S("cnpj")).trimmed();
    // The customer row's number is used only when it fits the kind of person. A person "F" with a
    // blank cpf, or a customer of neither kind, falls back to the number stored on the sale.
    if (pessoa == QLatin1String("F") && !cpf.isEmpty()) e.push_back(Ln(S("     CPF: ") + cpf));
    else if (pessoa == QLatin1String("J") && !cnpj.isEmpty()) e.push_back(Ln(S("     CNPJ: ") + cnpj));
    else e.push_back(Ln(S("     N§ Documento: ") + v.Texto(S("cpf_cnpj_cliente"))));
}

// Due date and value in the shortest money form ("150,5").
void parcelasCurtas(Escritas& e, const std::vector<Registro>& linhas)
{
    // Used for both card and cheque instalments. The headings are written before the rows are
    // looked at, so an empty list still prints them.
    e.push_back(Branco());
    e.push_back(Ln(L(S("Parcelas á receber.:"), 48)));
    e.push_back(Ln(L(S("Vencimento / Valor"), 48)));
    for (const Registro& p : linhas)
        e.push_back(Ln(L(Data(p.Data(S("vencimento"))), 11) + S(" / ") +
                       L(Decimal::fromCurrency(p.Moeda(S("valor"))).toShortString(QLatin1Char(',')), 37)));
}

void ticketsProduto(Escritas& e, const DadosVenda& d, int pular, const QDateTime& agora)
{
    for (const Registro& i : d.tickets) {
        // a ticket per whole unit: a fraction of a unit prints none
        const qint64 n = i.Numero(S("qtd")).truncateTo(0).toCurrency().raw() / Currency::kOne;
        // A quantity of 2,7 gives n = 2 and so two tickets; 0,5 or a negative quantity gives none,
        // as the loop never starts.
        for (qint64 k = 1; k <= n; ++k) {
            // Each ticket cuts before and after itself, so the first one is separated from the
            // receipt above and each can be handed over alone.
            e.push_back(kCorte);
            e.push_back(kReset);
            e.push_back(Ln(Tracos(48)));
            e.push_back(QByteArray("\x1B\x21\x03", 3));
            // Laid out for 80 columns instead of the usual 48, so it depends on the print mode
            // sent just before. The number joins register, sale, item and unit: register 3, sale
            // 1520, item 1, second unit reads "TICKET 3-1520-1-2".
            e.push_back(Ln(L(S("TICKET ") + QString::number(d.numeroCaixa) + S("-") + d.venda.Texto(S("numero")) + S("-") +
                                 i.Texto(S("num_item")) + S("-") + QString::number(k) + S("   ") + Data(agora.date()) +
                                 S(" ") + Hora(agora.time()),
                             80)));
            e.push_back(QByteArray("\x1B\x21\x0A", 3));
            e.push_back(Ln(C(S("1 x ") + i.Texto(S("nome_produto")).trimmed())));
            e.push_back(QByteArray("\x1B\x21\x02", 3));
            e.push_back(Ln(Tracos(48)));
            e.push_back(Branco());
            Brancos(e, pular);
            e.push_back(kCorte);
        }
    }
}

// Starts with a cut and sends the opening writes again, so the voucher begins as a document of its
// own within the same job. It does not cut at its end; the caller's last write does.
void valeTroca(Escritas& e, const DadosVenda& d, const AjustesImpressao& a, int pular)
{
    const Registro& v = d.venda;
    e.push_back(kCorte);
    for (const QByteArray& w : Inicio(a.venda.Texto(S("porta")))) e.push_back(w);
    e.push_back(Ln(Tracos(46)));
    e.push_back(Branco());
    CabecalhoEmpresa(e, a.empresa);
    e.push_back(Branco());
    e.push_back(Ln(C(S("VALE TROCA"))));
    e.push_back(Ln(L(S("Documento: ") + v.Texto(S("documento")), 15) + S(" - ") +
                   R(Data(v.Data(S("emissao"))) + S(" ") + v.Hora(S("hora")), 20)));
    e.push_back(Ln(Tracos(48)));
    Brancos(e, pular);
}

}  // namespace

// Questions are asked while the list is being built, so the user answers them before anything of
// this receipt can be printed.
Escritas ReciboTexto(const DadosVenda& d, const AjustesImpressao& a, const QDateTime& agora, const Pergunta& pergunta)
{
    const Registro& v = d.venda;
    const int pular = a.venda.Inteiro(S("numero_linhas_pular"));
    Escritas e = Inicio(a.venda.Texto(S("porta")));
    cabecalhoRecibo(e, d, a, agora);
    itensRecibo(e, d);
    totaisRecibo(e, d, a, agora);
    const bool prazo = v.Texto(S("tipo")).trimmed().toUpper() == QLatin1String("P");
    // The tests run left to right: the user is asked only for a credit sale in a shop that prints
    // the note and wants the question. With the question turned off, the note is printed without
    // asking.
    if (prazo && a.venda.Texto(S("imprimir_promissoria_generica")).trimmed().toUpper() == QLatin1String("S") &&
        (!a.venda.Logico(S("perguntar_gerar_nota_promissoria")) || pergunta(S("Deseja imprimir a nota promissória?"))))
        promissoria(e, d, a, agora);
    e.push_back(Ln(Tracos(48)));
    e.push_back(Branco());
    // Card instalments need the setting, an amount paid by card and a card type of "P"; an amount
    // alone is not enough.
    if (a.venda.Logico(S("imprimir_parcelas_cartao")) && v.Moeda(S("cartao")) > Currency() &&
        v.Texto(S("tipo_cartao_credito")).trimmed().toUpper() == QLatin1String("P"))
        parcelasCurtas(e, d.cartao);
    if (a.venda.Logico(S("imprimir_parcelas_cheque")) && v.Moeda(S("cheque_pre")) > Currency())
        parcelasCurtas(e, d.cheques);
    // Feeds the configured blank lines before the first ticket, voucher or final cut, each of
    // which starts with a cut.
    Brancos(e, pular);
    ticketsProduto(e, d, pular, agora);
    // Same pattern as the note, but for any kind of sale: no question unless the voucher is
    // enabled and the shop wants to be asked.
    if (a.venda.Texto(S("imprimir_vale_troca")).trimmed().toUpper() == QLatin1String("S") &&
        (!a.venda.Logico(S("pergunta_vale_troca")) || pergunta(S("Deseja imprimir vale troca?"))))
        valeTroca(e, d, a, pular);
    // Closes whatever came last, the receipt itself or the voucher, which relies on this cut.
    e.push_back(kCorte);
    return e;
}

}  // namespace UFuncoesVendas
