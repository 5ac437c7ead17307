/*
 * Builds the optical order copy, the delivery list and the returned-item slip as lists of raw
 * writes, and sends the order and the slip to a printer. The builders PedidoOtica, Romaneio and
 * ComprovanteDevolucao get their rows, settings and, where they print one, the time as arguments;
 * they touch neither database nor printer. ImpressaoOtica and ImprimirDevolucao do the reading,
 * check that the station's printer kind is "04" and then call a builder. The order goes out
 * through ImprimirTextoVenda, which may open the printer dialog, while the return slip goes
 * straight to ImprimirComprovante.
 */
#include "sales/print/impressos_extras.h"

#include "platform/printers.h"
#include "platform/report/saida.h"


namespace UFuncoesVendas {

namespace {

using namespace texto;

// Literals and column names pass through here because labels such as "OS nº: " and "Emissão: " are
// UTF-8 in the source and must be decoded as such.
QString Ex(const char* t) { return QString::fromUtf8(t); }

// The label is written at its own length, so amounts line up only among labels of equal length; a
// new label has to be padded with dots like its neighbours.
QByteArray linhaValor(const char* rotulo, Currency v) { return Ln(Ex(rotulo) + R(Dinheiro(v), 14)); }

}  // namespace

// Shared top, then a middle that depends on tipo, then products, messages and a closing write; a
// credit sale gets its promissory note after that write. The time comes from the caller, so one
// moment dates the heading and the instalment lines.
Escritas PedidoOtica(const DadosVenda& d, const AjustesImpressao& a, const QDateTime& agora)
{
    const Registro& v = d.venda;
    const QString tipo = v.Texto(Ex("tipo")).trimmed().toUpper();
    Escritas e = Inicio(a.venda.Texto(Ex("porta")));
    e.push_back(Ln(Tracos(46)));
    e.push_back(Branco());
    CabecalhoEmpresa(e, a.empresa);
    e.push_back(Branco());
    // Any tipo other than "V" is headed PRAZO here, while the instalments and the note further
    // down need exactly "P".
    e.push_back(Ln(C(Ex("VENDA A ") + (tipo == QLatin1String("V") ? Ex("VISTA") : Ex("PRAZO")))));
    e.push_back(Branco());
    e.push_back(Ln(C(Ex("Sem Valor Fiscal"))));
    e.push_back(Branco());
    // The two fields share one 48-column line, 20 + 28; changing one width means changing the
    // other.
    e.push_back(Ln(L(Ex("Data: ") + Data(agora.date()), 20) + R(Ex("Hora: ") + Hora(agora.time()), 28)));
    e.push_back(Branco());
    e.push_back(Ln(L(Ex("OS nº: ") + v.Texto(Ex("documento")), 25) + L(Ex("Emissão: ") + Data(v.Data(Ex("emissao"))), 23)));
    e.push_back(Ln(L(Ex("Vendedor: ") + v.Texto(Ex("codigo_vendedor")) + Ex(" - ") + v.Texto(Ex("nome_vendedor")).trimmed(), 48)));
    e.push_back(Branco());
    e.push_back(Ln(L(Ex("Cliente: ") + v.Texto(Ex("codigo_cliente")) + Ex(" - ") + v.Texto(Ex("nome_cliente")).trimmed(), 48)));
    // The address block depends on the register setting extrato_cliente being "I", and its data
    // comes from the customer row, not from the sale.
    if (a.caixa.Texto(Ex("extrato_cliente")).trimmed().toUpper() == QLatin1String("I")) {
        const Registro& c = d.cliente;
        e.push_back(Ln(L(Ex("Endereço: "), 48)));
        e.push_back(Ln(L(c.Texto(Ex("endereco")), 48)));
        e.push_back(Ln(L(Ex("Bairro/N.: ") + c.Texto(Ex("bairro")) + Ex("/") + c.Texto(Ex("numero")), 48)));
        e.push_back(Ln(L(Ex("Cidade/UF: ") + c.Texto(Ex("nome_cidade")) + Ex("/") + c.Texto(Ex("nome_estado")), 48)));
        e.push_back(Ln(L(Ex("Cep: ") + c.Texto(Ex("cep")) + Ex(" Telefone: ") + c.Texto(Ex("telefone")), 48)));
    }
    e.push_back(Branco());
    if (tipo == QLatin1String("P")) {
        LinhasParcelas(e, d.parcelas, agora.date(), Ex("º -"));
        e.push_back(Ln(Tracos(48)));
    } else if (tipo == QLatin1String("V")) {
        // Pairs of printed label and sale column, in print order. The label and the column need
        // not match: the PIX line reads the column ticket.
        static const std::pair<const char*, const char*> linhas[] = {
            {"Total........: ", "total"},      {"Desconto.....: ", "desconto"},   {"Dinheiro.....: ", "dinheiro"},
            {"Cheque-Bom...: ", "cheque_bom"}, {"Cheque-Pre...: ", "cheque_pre"}, {"Cartao.......: ", "cartao"},
            {"PIX..........: ", "ticket"},     {"Outros.......: ", "outros"}};
        // Zero amounts are left out. A sale of 100 paid with 120 in cash prints Total 100 and
        // Dinheiro 120 from this loop, then Troco 20 from the line after it, which is printed even
        // at zero.
        for (const auto& [rotulo, coluna] : linhas)
            if (v.Moeda(Ex(coluna)) > Currency()) e.push_back(linhaValor(rotulo, v.Moeda(Ex(coluna))));
        e.push_back(linhaValor("Troco........: ", v.Moeda(Ex("troco"))));
    }
    e.push_back(linhaValor("Total ----------------->  ", v.Moeda(Ex("total"))));
    e.push_back(Branco());
    e.push_back(Ln(C(Ex("Produtos"))));
    e.push_back(Ln(Tracos(48)));
    for (const Registro& i : d.itens) {
        e.push_back(Ln(L(i.Texto(Ex("codigo_produto")), 13) + Ex(" - ") + L(i.Texto(Ex("nome_produto")).trimmed(), 32)));
        e.push_back(Ln(R(Dinheiro(i.Moeda(Ex("valor_un"))), 14) + Ex(" x ") + R(Quantidade(i.Numero(Ex("qtd"))), 10) +
                       Ex(" = ") + R(Dinheiro(i.Moeda(Ex("valor_total"))), 14)));
    }
    e.push_back(Ln(Tracos(48)));
    e.push_back(Branco());
    // Blankness is judged on the trimmed text but the message is printed untrimmed, so leading
    // spaces used to position it survive.
    for (const char* m : {"mensagem1", "mensagem2"})
        if (!a.venda.Texto(Ex(m)).trimmed().isEmpty()) e.push_back(Ln(a.venda.Texto(Ex(m))));
    // Ends the order copy for both kinds of sale; the note of a credit sale must stay behind this
    // write to come out after it.
    e.push_back(kCorteFim);
    if (tipo == QLatin1String("P")) {
        e.push_back(Branco());
        e.push_back(Ln(C(Ex("Nota promissoria - Emissao: ") + Data(v.Data(Ex("emissao"))))));
        e.push_back(Branco());
        e.push_back(Ln(L(Ex("Pagarei por esta unica via de  notA PROMISSORIA"), 48)));
        e.push_back(Ln(L(Ex("a: ") + a.empresa.fantasia + Ex(","), 48)));
        e.push_back(Ln(L(Ex("CNPJ: ") + a.empresa.cnpj + Ex(", ou a sua ordem os"), 48)));
        e.push_back(Ln(L(Ex("valores acima imencionados, nos respectivos"), 48)));
        e.push_back(Ln(L(Ex("vencimentos em moeda corrente deste pais sob"), 48)));
        e.push_back(Ln(L(Ex("as penas cabiveis pela lei vigente."), 48)));
        e.push_back(Branco());
        e.push_back(Ln(C(Ex("Vencimentos - ") + v.Texto(Ex("numero")))));
        e.push_back(Ln(Tracos(48)));
        // The note lists parcelasBanco, whereas the order copy above lists parcelas; the two lists
        // are kept apart because their order may differ.
        LinhasParcelas(e, d.parcelasBanco, agora.date(), Ex("º -"));
        e.push_back(Ln(Tracos(48)));
        e.push_back(linhaValor("Total ----------------->  ", v.Moeda(Ex("total"))));
        Brancos(e, 2);
        e.push_back(Ln(C(Tracos(38))));
        e.push_back(Ln(Ex("     assinatura")));
        e.push_back(Ln(Ex("     ") + v.Texto(Ex("nome_cliente"))));
        e.push_back(Ln(Ex("     CPF: ") + v.Texto(Ex("cpf_cnpj_cliente"))));
    }
    return e;
}

// The sale is read first, so an unknown number ends silently without a question. The reprint
// question comes before the printer kind test, so in mode 2 it is asked on stations of another
// kind too, where nothing is then printed.
void ImpressaoOtica(QSqlDatabase db, int numero, int modo, const AjustesImpressao& a, const Pergunta& pergunta)
{
    DadosVenda d;
    if (!DadosVenda::Ler(db, numero, &d)) return;
    if (modo == 2 && !pergunta(Ex("Deseja imprimir  novamente?"))) return;
    if (a.Impressora() != QLatin1String("04")) return;
    ImprimirTextoVenda(Ex("Pedido ótica"), PedidoOtica(d, a, UFuncoesCaixa::RelogioNegocio::Agora()), a);
}

bool ImprimirTextoVenda(const QString& titulo, const texto::Escritas& e, const AjustesImpressao& a, bool naOutra)
{
    const bool seta = naOutra || a.venda.Logico(Ex("seta_impressora_padrao"));
    const QString outra = a.venda.Texto(Ex("outra_impressora"));
    // Without the selection setting no dialog opens, and the printer is settled by the seta flag
    // and the other printer's name.
    if (!a.venda.Logico(Ex("seleciona_impressora_venda"))) return UFuncoesCaixa::ImprimirComprovante(titulo, e, seta, outra);
    report::TrabalhoImpressao t;
    // The dialog opens on the other printer only when seta is on and its name is not blank;
    // otherwise it opens on the current one.
    t.impressora = seta && !outra.trimmed().isEmpty() ? outra.trimmed() : platform::Printers::current();
    t.titulo = titulo;
    const auto escolha = report::hostSaida()->dialogoImpressora(t);
    if (!escolha) return false;
    // Passing true makes the printer picked in the dialog count even when seta was off; passing
    // seta here would lose the user's choice.
    return UFuncoesCaixa::ImprimirComprovante(titulo, e, true, escolha->impressora);
}

// The inner join drops items whose product row is gone, along with inactive products and those not
// marked 'S' for withdrawal. Ordering by pk keeps a stable item order on the list.
std::vector<Registro> LinhasRomaneio(QSqlDatabase db, int numero)
{
    return Registro::Ler(db, Ex("SELECT p.nome, p.un, v.qtd FROM vendas2 v JOIN produtos p ON p.codigo = v.codigo_produto "
                                "WHERE v.numero = $1::integer AND p.ativo = TRUE AND p.retirar_estoque = 'S' ORDER BY v.pk"),
                         {QString::number(numero)});
}

Escritas Romaneio(const Registro& venda, const std::vector<Registro>& linhas, const AjustesImpressao& a, const QDateTime& agora)
{
    Escritas e = Inicio(a.venda.Texto(Ex("porta")));
    e.push_back(Ln(Tracos(46)));
    e.push_back(Branco());
    e.push_back(Ln(C(a.empresa.fantasia)));
    e.push_back(Branco());
    e.push_back(Ln(C(Ex("ROMANEIO"))));
    e.push_back(Branco());
    e.push_back(Ln(L(Ex("Data: ") + Data(agora.date()), 20) + R(Ex("Hora: ") + Hora(agora.time()), 28)));
    e.push_back(Branco());
    e.push_back(Ln(C(Ex("PRODUTOS........................ UN QTD........."))));
    for (const Registro& l : linhas) {
        // Name, unit and quantity take 33 + 3 + 12 = 48 columns, matching the heading line above
        // the loop.
        e.push_back(Ln(L(l.Texto(Ex("nome")), 33) + L(l.Texto(Ex("un")), 3) + R(Quantidade(l.Numero(Ex("qtd"))), 12)));
        e.push_back(Branco());
    }
    e.push_back(Ln(Tracos(46)));
    Brancos(e, 3);
    e.push_back(Ln(C(Tracos(38))));
    e.push_back(Ln(C(venda.Texto(Ex("nome_vendedor")))));
    e.push_back(Ln(Ex("     assinatura")));
    Brancos(e, a.venda.Inteiro(Ex("numero_linhas_pular")));
    e.push_back(kCorte);
    return e;
}

// The port comes from the condicional settings, but the number of blank lines before the cut comes
// from the sale settings.
Escritas ComprovanteDevolucao(const DadosDevolucao& d, const AjustesImpressao& a)
{
    Escritas e = Inicio(a.condicional.Texto(Ex("porta")));
    e.push_back(Ln(Tracos(48)));
    e.push_back(Branco());
    CabecalhoEmpresa(e, a.empresa);
    e.push_back(Ln(Tracos(48)));
    // The last two bytes of the finished line are dropped before it is queued, so the line must
    // have at least two.
    e.push_back(UFuncoesCaixa::LinhaComprovante(C(Ex("NUMERO DA VENDA DEVOLVIDA: ") + QString::number(d.numeroVenda))).chopped(2));
    e.push_back(Ln(Tracos(48)));
    e.push_back(Ln(C(d.codigoProduto, 13) + Ex(" - ") + L(d.nomeProduto.trimmed(), 32)));
    e.push_back(Ln(Tracos(48)));
    // A return that gave no store credit prints neither the credit line nor the rule below it.
    if (d.creditoVenda > Currency()) {
        e.push_back(UFuncoesCaixa::LinhaComprovante(C(Ex("CREDITO DE COMPRA GERADO: ") + Dinheiro(d.creditoVenda))).chopped(2));
        e.push_back(Ln(Tracos(48)));
    }
    Brancos(e, a.venda.Inteiro(Ex("numero_linhas_pular")));
    e.push_back(kCorte);
    return e;
}

void ImprimirDevolucao(QSqlDatabase db, int numeroVenda, qint64 codigoProduto, const AjustesImpressao& a,
                       platform::Interlocutor& quem)
{
    // the returned row of this sale's item (a product returned on other sales is not this slip); a
    // standing return first, the latest: a refund reversed at the register leaves its row returned and
    // reversed, and the goods may have been returned again on a newer row
    const Registro item = Registro::Primeiro(db, Ex("SELECT estornado, codigo_produto, nome_produto FROM vendas2 WHERE "
                                                    "codigo_produto = $1::bigint AND numero = $2::integer AND devolvido = "
                                                    "'S' ORDER BY COALESCE(upper(btrim(estornado)), 'N') = 'S', pk DESC"),
                                             {QString::number(codigoProduto), QString::number(numeroVenda)});
    if (!item.Existe()) return;
    // Standing returns sort first, so a reversed row here means that no returned row of this item
    // still stands. With row 10 standing and row 12 reversed, row 10 is read and the slip goes on.
    if (item.Texto(Ex("estornado")).trimmed().toUpper() == QLatin1String("S")) {
        quem.alerta(Ex("A Devolução está Estornada!"));
        return;
    }
    // Tested after the reversal warning, so the user hears of a reversed return whatever the
    // station's printer kind.
    if (a.Impressora() != QLatin1String("04")) return;
    DadosDevolucao d;
    d.numeroVenda = numeroVenda;
    d.codigoProduto = item.Texto(Ex("codigo_produto"));
    d.nomeProduto = item.Texto(Ex("nome_produto"));
    // what the sale's standing returns gave: a return reversed at the register took its credit back
    d.creditoVenda = Registro::Primeiro(db, Ex("SELECT SUM(credito_compra_gerado) AS total FROM vendas2 WHERE numero = "
                                               "$1::integer AND COALESCE(upper(btrim(estornado)), 'N') <> 'S'"),
                                        {QString::number(numeroVenda)})
                         .Moeda(Ex("total"));
    UFuncoesCaixa::ImprimirComprovante(Ex("Devolução de produto"), ComprovanteDevolucao(d, a), true,
                                       a.venda.Texto(Ex("outra_impressora")));
}

}  // namespace UFuncoesVendas
