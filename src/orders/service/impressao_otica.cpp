/*
 * Reads one stored optical order into a map of texts already formatted for print, then lays it out
 * as a 48-column slip or as an A4 page of bands. ImpressoraOtica::Imprimir drives it: LerOtica
 * loads the order, the answer to the A4 question chooses MontarRelatorioOtica or SlipOtica, and
 * the same moment in time goes to whichever runs. Both layouts look the texts up by column name,
 * and a name that was never loaded gives an empty text instead of an error. The slip needs nothing
 * but its arguments, while the page also queries the parameters, the client's head and the
 * company's head.
 */
#include "orders/service/impressao_otica.h"

#include "cash/contexto_caixa.h"
#include "orders/comum/comprovante.h"
#include "orders/comum/imagens_loja.h"
#include "orders/comum/pagina.h"
#include "platform/decimal.h"
#include "platform/exception.h"
#include "platform/report/saida.h"
#include "sales/posting/sql_venda.h"
#include "sales/print/relatorio_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"
#include "shell/informacoes_cabecalho.h"

#include <QLocale>

namespace orders::servico {

namespace {

namespace sqlv = UFuncoesVendas::sql;

// Columns that print exactly as stored. The five lists drive both the SELECT and the reading of
// its row in LerOtica, so a text column added here is loaded with no other change, as long as the
// table os has it.
const char* const kTextos[] = {"codigo", "numero_nota", "codigo_medico", "nome_medico", "codigo_vendedor", "nome_vendedor",
                               "codigo_cliente", "nome_cliente", "nome_dependente1", "endereco", "numero", "telefone",
                               "cidade", "estado", "celular_1", "longe_od", "longe_oe", "perto_od", "perto_oe",
                               "eixo_longe_od", "eixo_longe_oe", "eixo_perto_od", "eixo_perto_oe", "longe_dp", "perto_dp",
                               "produtos", "produtos2", "produtos3", "produtos4", "produtos5", "produtos6",
                               "codigo_produtos", "codigo_produtos2", "codigo_produtos3", "codigo_produtos4",
                               "codigo_produtos5", "codigo_produtos6", "qtd1", "qtd2", "qtd3", "qtd4", "qtd5", "qtd6", "obs",
                               "codigo_laboratorio", "nome_laboratorio", "id_tipo_lente"};
const char* const kDatas[] = {"emissao", "prometido"};
const char* const kCilindricos[] = {"longe_cilindrico_od", "longe_cilindrico_oe", "perto_cilindrico_od", "perto_cilindrico_oe"};
const char* const kMedidas[] = {"longe_dnp_od", "longe_dnp_oe", "perto_dnp_od", "perto_dnp_oe", "altura_od", "altura_oe",
                                "adicao", "ponte", "ponte_aro", "aro_vertical", "aro_horizontal", "diagonal_maior",
                                "diagonal_inversa", "descentralizacao"};
// Unlike the other lists, this one is read back by count: six line values, then valor_nota. A
// seventh line value would move valorNota and the client's document one column off unless the loop
// in LerOtica changes too.
const char* const kValores[] = {"valor1", "valor2", "valor3", "valor4", "valor5", "valor6", "valor_nota"};

// The parameter is a copy, so the caller's text stays as it was. Each dot is replaced, which suits
// a plain number such as -1.25 (it gives -1,25) but not one with thousands separators.
QString virgula(QString t) { return t.replace(QLatin1Char('.'), QLatin1Char(',')); }

}  // namespace

// An id outside 1 to 3 gives an empty name and no error. That covers a blank id_tipo_lente as
// well, because toInt turns it into 0 before the call.
QString DescricaoTipoLente(int id)
{
    switch (id) {
    case 1: return QStringLiteral("SIMPLES");
    case 2: return QStringLiteral("BIFOCAL");
    case 3: return QStringLiteral("MULTIFOCAL");
    default: return QString();
    }
}

// Builds one SELECT from the column lists and walks the single row with a running index,
// formatting by the list a column belongs to. The client's document is asked for after the lists
// and so is read last.
DadosOtica LerOtica(QSqlDatabase db, int codigo)
{
    QStringList colunas;
    // Generic on purpose: the lists are arrays of different lengths, and the range loop needs the
    // array itself, not a pointer to it.
    const auto juntar = [&](const auto& lista) {
        for (const char* c : lista) colunas << QString::fromLatin1(c);
    };
    juntar(kTextos);
    juntar(kDatas);
    juntar(kCilindricos);
    juntar(kMedidas);
    juntar(kValores);
    QStringList selecao;
    // The cast makes the dates and numbers arrive as text, to be parsed below. The names can be
    // pasted into the statement because they come from the constants above; the order's code goes
    // in as a parameter.
    for (const QString& c : colunas) selecao << QStringLiteral("o.%1::text").arg(c);
    // The LEFT JOIN keeps an order whose client row is gone; an inner join would report that order
    // as not found. A pessoa other than F or J, in either case, matches no branch of the CASE and
    // yields null.
    const auto r = sqlv::Q(db,
                           QStringLiteral("SELECT ") + selecao.join(QStringLiteral(", ")) +
                               QStringLiteral(", CASE upper(c.pessoa) WHEN 'F' THEN c.cpf WHEN 'J' THEN c.cnpj END FROM os o "
                                              "LEFT JOIN clientes c ON c.codigo = o.codigo_cliente WHERE o.codigo = $1::integer"),
                           {sqlv::N(codigo)});
    // Has to come before the row is touched, since linhas[0] does not exist in an empty result.
    if (r.vazio()) throw Exception(QStringLiteral("Ordem de serviço nº %1 não foi localizada, verifique!").arg(codigo));
    const auto& l = r.linhas[0];
    DadosOtica d;
    d.codigo = codigo;
    // The index runs on through all the loops below, so they must keep the order of the juntar
    // calls above. Swapping two of them would raise no error and would file values under the wrong
    // names.
    int i = 0;
    for (const char* c : kTextos) d.campos.insert(QString::fromLatin1(c), sqlv::Txt(l[size_t(i++)]));
    for (const char* c : kDatas) {
        // Ten characters are the yyyy-MM-dd part, so a column that also carries a time still
        // parses. An empty or unreadable date is stored as an empty text and prints blank.
        const QDate data = QDate::fromString(sqlv::Txt(l[size_t(i++)]).left(10), Qt::ISODate);
        d.campos.insert(QString::fromLatin1(c), data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    }
    for (const char* c : kCilindricos) {
        const QString t = sqlv::Txt(l[size_t(i++)]);
        // The empty test keeps a power that was not filled in apart from a power of zero: the
        // first stays blank, the second prints with its decimals. A stored -1.5 becomes -1,50.
        d.campos.insert(QString::fromLatin1(c), t.isEmpty() ? QString() : virgula(Decimal::fromString(t).toString(2)));
    }
    for (const char* c : kMedidas) {
        const QString t = sqlv::Txt(l[size_t(i++)]);
        // A blank measure stays blank here too, and is not turned into a zero. The separator is
        // handed to the conversion, so virgula is not needed.
        d.campos.insert(QString::fromLatin1(c), t.isEmpty() ? QString() : Decimal::fromString(t).toShortString(QLatin1Char(',')));
    }
    // Fills valores[0] to valores[5] from valor1 to valor6 and leaves the index on valor_nota,
    // which the next line takes.
    for (int k = 0; k < 6; ++k) d.valores[size_t(k)] = sqlv::Moeda(l[size_t(i++)]);
    d.valorNota = sqlv::Moeda(l[size_t(i++)]);
    // This is the last column of the row, so the index is not advanced any more.
    d.dadosCliente = sqlv::Txt(l[size_t(i)]).trimmed();
    // Reads back the id stored by the kTextos loop, so it must stay after it. A stored "2" gives
    // BIFOCAL.
    d.tipoLente = DescricaoTipoLente(d.campo("id_tipo_lente").toInt());
    return d;
}

// Builds the slip as a list of writes and sends nothing to a printer. The clock comes in as an
// argument, so the same order, settings, company and moment give the same lines. Field widths are
// chosen against the 48 columns of the paper.
UFuncoesCaixa::Escritas SlipOtica(const DadosOtica& d, const ConfigOs& cfg, const UFuncoesCaixa::EmpresaComprovante& empresa,
                                  const QDateTime& agora)
{
    using namespace orders::slip;
    const auto L = [](const QString& t, int n) { return funcoes::TextoAEsquerda(t, n); };
    const auto R = [](const QString& t, int n) { return funcoes::TextoADireita(t, n); };
    const auto C = [](const QString& t, int n) { return funcoes::TextoAoCentro(t, n); };
    // a measure never loses digits to its column: a longer one prints whole and pushes the rest on
    const auto W = [](const QString& t, int n) { return t.trimmed().size() > n ? t.trimmed() : funcoes::TextoAEsquerda(t, n); };
    const auto RW = [](const QString& t, int n) { return funcoes::TextoADireita(t, n, true); };
    const auto f = [&](const char* c) { return d.campo(c); };
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    UFuncoesCaixa::ConfigComprovante cc;
    cc.porta = cfg.porta;
    // The list starts with what InicioComprovante puts in it for the configured port; the lines of
    // the order are appended after that, so this call must stay first.
    UFuncoesCaixa::Escritas e = UFuncoesCaixa::InicioComprovante(cc);
    const auto linha = [&](const QString& t) { e.push_back(Linha(t)); };
    const QString regra = L(QString(49, QLatin1Char('-')), 48);
    // One eye's line: 12 + 9 + 2 + 5 + 5 = 33 columns, or 43 with the Dp. part. "Od ESF:" takes 7
    // of the first 12, so -1.25 fits exactly, while -10.25 makes 13 and moves the rest one column
    // right. The callers pass nullptr as dp for the Oe line, because the distance is one per pair
    // of eyes and prints once, beside Od.
    const auto olho = [&](const char* esf, const char* valor, const char* cil, const char* eixo, const char* dp) {
        QString t = W(s(esf) + f(valor), 12) + RW(s("CIL:") + f(cil), 9) + s("  ") + R(s("Eixo:"), 5) + W(f(eixo), 5);
        if (dp) t += R(s(" Dp."), 4) + W(f(dp), 6);
        linha(t);
    };
    linha(funcoes::Replicate(s("-"), 46));
    linha(C(empresa.nomeFantasia, 48));
    linha(C(empresa.telefone, 48));
    linha(QString());
    linha(C(s("N. OS ") + f("codigo"), 48));
    linha(QString());
    // 20 + 28 columns fill the line: the date with its label needs 16 of the first 20, and the
    // time is pushed to the right edge.
    linha(L(s("Data: ") + agora.date().toString(s("dd/MM/yyyy")), 20) + R(s("Hora: ") + agora.time().toString(s("HH:mm:ss")), 28));
    linha(L(s("N nota ") + f("numero_nota"), 25) + L(s("Emissao: ") + f("emissao"), 23));
    linha(L(s("Dr: ") + f("codigo_medico") + s(" - ") + f("nome_medico"), 48));
    linha(L(s("Vendedor: ") + f("codigo_vendedor") + s(" - ") + f("nome_vendedor"), 48));
    linha(L(s("Cliente: ") + f("codigo_cliente") + s(" - ") + f("nome_cliente"), 48));
    linha(L(s("Dependente: ") + f("nome_dependente1"), 48));
    linha(L(s("Resid: ") + f("endereco") + s(",") + f("numero"), 48));
    // The widths 20 + 20 + 8 make 48. "Est.: " and a two-letter state take exactly the last 8.
    linha(L(s("Fone:") + f("telefone"), 20) + L(s(" Cidade: ") + f("cidade"), 20) + R(s("Est.: ") + f("estado"), 8));
    linha(L(s("Celular:") + f("celular_1"), 25));
    linha(regra);
    linha(L(s("Longe"), 48));
    olho("Od ESF:", "longe_od", "longe_cilindrico_od", "eixo_longe_od", "longe_dp");
    olho("Oe ESF:", "longe_oe", "longe_cilindrico_oe", "eixo_longe_oe", nullptr);
    linha(regra);
    linha(L(s("Perto"), 48));
    olho("Od ESF:", "perto_od", "perto_cilindrico_od", "eixo_perto_od", "perto_dp");
    olho("Oe ESF:", "perto_oe", "perto_cilindrico_oe", "eixo_perto_oe", nullptr);
    linha(regra);
    linha(L(s("Produtos: "), 48));
    // The six product lines print even when blank, so this block has a fixed height on the slip.
    // The A4 page differs: it hides the band of a product without a name.
    for (const char* p : {"produtos", "produtos2", "produtos3", "produtos4", "produtos5", "produtos6"}) linha(L(f(p), 48));
    linha(regra);
    linha(L(s("Informacoes montagem"), 48));
    // aro_vertical goes in without a column width, so no digit of it is lost and the text after it
    // moves with its length. The next line treats aro_horizontal the same way.
    linha(W(s("Ponte:") + f("ponte"), 15) + s("Vert: ") + f("aro_vertical") + s("     ") + R(s("D.Maior: "), 8) +
          W(f("diagonal_maior"), 3));
    linha(W(s("Ponte Aro:") + f("ponte_aro"), 15) + s("Horiz: ") + f("aro_horizontal") + s("   ") + R(s("D.Inversa: "), 11) +
          W(f("diagonal_inversa"), 3));
    linha(L(s("Descentralizacao :"), 18) + W(f("descentralizacao"), 5));
    linha(regra);
    linha(L(s("Informacoes adicionais"), 48));
    linha(W(s("Od ALT:") + f("altura_od"), 10) + s("  ") + R(s("Adicao: "), 8) + W(f("adicao"), 6) + R(s("Tipo lente: "), 12) +
          L(d.tipoLente, 16));
    linha(W(s("Oe ALT:") + f("altura_oe"), 10));
    linha(regra);
    linha(L(s("Obs.:") + f("obs"), 48));
    linha(W(s("Nota  n ") + f("numero_nota"), 17) + W(s("Valor R$") + Valor(d.valorNota), 17));
    linha(L(s("Prometido ") + f("prometido"), 48));
    const QString laboratorio = f("nome_laboratorio");
    linha(L(s("Codigo/Laboratorio: ") + f("codigo_laboratorio") + s("/") + laboratorio.mid(0, 39).trimmed(), 48));
    // Holds the name from its 40th character on. For a name of up to 39 characters mid gives an
    // empty text, and the line still prints, blank.
    linha(L(laboratorio.mid(39, 100).trimmed(), 48));
    // At least three blank lines end the slip. A linhasPular of 2 gives five, and a negative one
    // counts as zero instead of eating into the three.
    for (int i = 0; i < 3 + std::max(0, cfg.linhasPular); ++i) linha(QString());
    return e;
}

// Builds the page and returns it to the caller, who owns it and runs it. The texts are placed
// straight into the bands in their final form, and bands are added in the order they appear on the
// page, so moving a block here moves it on paper.
std::unique_ptr<report::Relatorio> MontarRelatorioOtica(QSqlDatabase db, const DadosOtica& d, const QDateTime& agora)
{
    using namespace report;
    using orders::pagina::U;
    const auto f = [&](const char* c) { return d.campo(c); };
    // One row of parameters, read once, serves both the trade name in the head and the footer
    // text.
    const auto nota = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_nota"), db);
    const ImagensLoja imagens = LerImagensLoja();
    auto r = std::make_unique<Relatorio>();
    r->titulo = U("Ordem de Serviço ") + f("codigo");
    r->papel = Papel::a4();
    // the order is one row: every band prints once, from the values already formatted
    auto linha = std::make_shared<VisaoDados>(QStringList{QStringLiteral("codigo")});
    // The view carries only the order's code: enough to make the detail print once and to give the
    // later bands a key to match on.
    linha->adicionar({d.codigo});
    r->setDados(linha);
    r->setParametro(QStringLiteral("pRodape"), nota.Texto(QStringLiteral("rodape_relatorio")).trimmed());
    r->setParametro(QStringLiteral("pLogo"), imagens.logo);
    // A blank client code becomes 0 here, because toLongLong returns 0 for a text it cannot read.
    const auto cliente = UFuncoesVendas::LerClienteCabecalho(db, f("codigo_cliente").toLongLong());
    // The first line reads code - name - document, and the last part is dropped together with its
    // dash when there is no document. The carriage return starts the client's remaining details on
    // a new line of the memo.
    const QString infoCliente = f("codigo_cliente") + QStringLiteral(" - ") + f("nome_cliente") +
                                (d.dadosCliente.isEmpty() ? QString() : QStringLiteral(" - ") + d.dadosCliente) + QChar(u'\r') +
                                UFuncoesGerais::MontaInformacoesCliente(cliente);
    r->setParametro(QStringLiteral("pInformacoesCliente"), infoCliente);
    const QString infoEmpresa = UFuncoesGerais::MontaInformacoesEmpresa(UFuncoesVendas::LerEmpresaCabecalho(db), false);
    r->setParametro(QStringLiteral("pInformacoesEmpresa"), infoEmpresa);
    const QString dependente = f("nome_dependente1").trimmed();
    // The dependent's name is joined to the observations, so one memo shows both. The same text
    // feeds the parameter and the BObs band.
    const QString obsDep = dependente.isEmpty() ? f("obs") : f("obs") + QStringLiteral(" - ") + U("ÓCULOS PARA: ") + dependente;
    r->setParametro(QStringLiteral("pObsDep"), obsDep);
    r->setParametro(QStringLiteral("pTipoLente"), d.tipoLente);
    // The page's total is added up from the six line values, shown or not; valor_nota is not used
    // on this page, only on the slip. Values of 100 and 50 with four zeros give 150.
    Currency soma;
    for (const Currency& v : d.valores) soma = soma + v;
    const QString total = QStringLiteral("R$ ") + orders::slip::Valor(soma);
    r->setParametro(QStringLiteral("pValorTotal"), total);

    const Fonte f8 = Fonte::arial(8), f9 = Fonte::arial(9), n9 = Fonte::arial(9, true), n10 = Fonte::arial(10, true),
                n12 = Fonte::arial(12, true);
    // In millimetres, and the measure the bands are laid out against: the product columns, for
    // one, are 25 + 115 + 20 + 40 = 200.
    const double largura = 200;
    // the bands after the head are details of the one row, each shown or hidden by name
    const auto banda = [&](PapelBanda papel, const QString& nome, double altura) -> Banda& {
        // Must be asked before the band is added, since afterwards the list is no longer empty.
        // The first band stays the Detalhe; a later request for Detalhe becomes a SubDetalhe tied
        // by codigo to the same one-row view, so it matches once. Other roles, such as the page
        // footer, pass through unchanged. Each returned reference is finished with before the next
        // band is added, so the code below does not rely on earlier bands staying in place.
        const bool primeira = r->bandas().empty();
        Banda& b = r->adicionarBanda(primeira || papel != PapelBanda::Detalhe ? papel : PapelBanda::SubDetalhe, nome, mm(altura));
        if (b.papel == PapelBanda::SubDetalhe) {
            b.dados = linha;
            b.campoMestre = QStringLiteral("codigo");
            b.campoDetalhe = QStringLiteral("codigo");
        }
        return b;
    };
    // The value starts where the label ends, at x + wr. Vendedor at 1 with 20 + 80 ends at 101,
    // which is where Medico begins, so widening one of them means moving the other.
    const auto rotuloValor = [&](Banda& b, const QString& nome, double x, double y, double wr, const QString& rotulo,
                                 const QString& valor, double wv) {
        b.texto(QStringLiteral("Leg") + nome, QRectF(mm(x), mm(y), mm(wr), mm(4.5)), rotulo, n9);
        b.texto(QStringLiteral("Dt") + nome, QRectF(mm(x + wr), mm(y), mm(wv), mm(4.5)), valor, f9);
    };

    Banda& topo = banda(PapelBanda::Detalhe, QStringLiteral("BCabecalho"), 53);
    topo.retangulo(QStringLiteral("Moldura"), QRectF(0, 0, mm(largura), mm(53)), 0.5);
    const QImage logo = orders::pagina::Imagem(imagens.logo);
    // Without a usable image the space stays empty and the rest of the head keeps its position.
    if (!logo.isNull()) topo.imagem(QStringLiteral("Logo"), QRectF(mm(1), mm(1), mm(61), mm(30.7)), logo);
    topo.texto(QStringLiteral("NomeFantasia"), QRectF(mm(64), mm(1), mm(100), mm(6)),
               nota.Texto(QStringLiteral("emitente_nomefantasia")).trimmed(), n12);
    topo.memo(QStringLiteral("InformacoesEmpresa"), QRectF(mm(64), mm(7), mm(100), mm(16)), infoEmpresa, f8, false);
    // The locale is fixed, so the long date comes out in Brazilian Portuguese whatever the
    // machine's settings are.
    topo.texto(QStringLiteral("Impresso"), QRectF(mm(64), mm(24), mm(100), mm(4.5)),
               QStringLiteral("Impresso em: ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(agora.date(), QLocale::LongFormat) +
                   U(" às ") + agora.time().toString(QStringLiteral("HH:mm")),
               f8);
    rotuloValor(topo, QStringLiteral("Numero"), 166, 1, 33, U("Ordem Serviço"), QString(), 0);
    topo.texto(QStringLiteral("DtNumero"), QRectF(mm(166), mm(6), mm(33), mm(4.5)), f("codigo"), n10);
    topo.texto(QStringLiteral("LegEmissao"), QRectF(mm(166), mm(12), mm(33), mm(4.5)), U("Emissão"), n9);
    topo.texto(QStringLiteral("DtEmissao"), QRectF(mm(166), mm(17), mm(33), mm(4.5)), f("emissao"), f9);
    rotuloValor(topo, QStringLiteral("Vendedor"), 1, 32, 20, QStringLiteral("Vendedor"),
                f("codigo_vendedor") + QStringLiteral(" - ") + f("nome_vendedor"), 80);
    rotuloValor(topo, QStringLiteral("Medico"), 101, 32, 15, U("Médico"), f("codigo_medico") + QStringLiteral(" - ") + f("nome_medico"),
                83);
    topo.texto(QStringLiteral("LegCliente"), QRectF(mm(1), mm(37), mm(100), mm(4.5)), U("Informações do cliente"), n9);
    topo.memo(QStringLiteral("InformacoesCliente"), QRectF(mm(1), mm(41.5), mm(198), mm(11)), infoCliente, f8, false);

    // The prescription: far on the left, near on the right.
    Banda& receita = banda(PapelBanda::Detalhe, QStringLiteral("BReceita"), 24);
    receita.texto(QStringLiteral("LegLongePerto"), QRectF(0, mm(1), mm(largura), mm(4.5)), QStringLiteral("Longe     Perto"), n9);
    const QStringList cab{QStringLiteral("ESF."), QStringLiteral("CIL."), QStringLiteral("EIXO"), QStringLiteral("DNP"),
                          QStringLiteral("DP"), QStringLiteral("ALT.")};
    // Two equal blocks, far from x = 0 and near from x = 101. Ten millimetres go to the eye's
    // label and each column steps 14.5, so the sixth starts at 82.5 and ends at 96.5, clear of the
    // second block.
    for (int g = 0; g < 2; ++g) {
        const char* lado = g == 0 ? "longe" : "perto";
        const double x0 = g == 0 ? 0 : 101;
        // Makes the column name from a pattern, the side and the eye: "%1_cilindrico_%2" with
        // longe and od gives longe_cilindrico_od. A misspelt pattern would not fail; it would find
        // nothing and print blank.
        const auto col = [&](const char* padrao, const char* olho) {
            return d.campos.value(QString::fromLatin1(padrao).arg(QString::fromLatin1(lado), QString::fromLatin1(olho)));
        };
        for (int c = 0; c < cab.size(); ++c)
            receita.texto(QStringLiteral("Cab%1%2").arg(g).arg(c), QRectF(mm(x0 + 10 + 14.5 * c), mm(6), mm(14), mm(4.5)), cab[c], n9,
                          Alinhamento::Centro);
        for (int o = 0; o < 2; ++o) {
            const char* olho = o == 0 ? "od" : "oe";
            const double y = 11 + 5.5 * o;
            receita.texto(QStringLiteral("Olho%1%2").arg(g).arg(o), QRectF(mm(x0), mm(y), mm(10), mm(4.5)),
                          QString::fromLatin1(olho).toUpper(), n9);
            // The order must match the headings in cab. The fifth place is left empty because DP
            // belongs to the pair of eyes and is drawn after this loop. The height has no far or
            // near variant, so both blocks show the same one.
            const QStringList v{col("%1_%2", olho), col("%1_cilindrico_%2", olho), col("eixo_%1_%2", olho), col("%1_dnp_%2", olho),
                                QString(), d.campos.value(QStringLiteral("altura_") + QString::fromLatin1(olho))};
            for (int c = 0; c < v.size(); ++c)
                if (c != 4)
                    receita.texto(QStringLiteral("Val%1%2%3").arg(g).arg(o).arg(c),
                                  QRectF(mm(x0 + 10 + 14.5 * c), mm(y), mm(14), mm(4.5)), v[c], f9, Alinhamento::Centro);
        }
        // 13.75 is halfway between the two eye rows, at 11 and 16.5, so the single distance sits
        // centred beside both.
        receita.texto(QStringLiteral("Dp%1").arg(g), QRectF(mm(x0 + 10 + 14.5 * 4), mm(13.75), mm(14), mm(4.5)),
                      d.campos.value(QString::fromLatin1(lado) + QStringLiteral("_dp")), f9, Alinhamento::Centro);
    }

    Banda& adicionais = banda(PapelBanda::Detalhe, QStringLiteral("BAdicionais"), 12);
    adicionais.texto(QStringLiteral("LegAdicionais"), QRectF(0, mm(1), mm(largura), mm(4.5)), U("Informações Adicionais"), n9);
    rotuloValor(adicionais, QStringLiteral("Adicao"), 0, 6, 15, U("Adição:"), f("adicao"), 25);
    rotuloValor(adicionais, QStringLiteral("TipoLente"), 40, 6, 25, QStringLiteral("Tipo de Lente:"),
                f("id_tipo_lente") + QStringLiteral(" - ") + d.tipoLente, 40);
    rotuloValor(adicionais, QStringLiteral("Laboratorio"), 105, 6, 25, U("Laboratório:"),
                f("codigo_laboratorio") + QStringLiteral(" - ") + f("nome_laboratorio"), 70);

    Banda& montagem = banda(PapelBanda::Detalhe, QStringLiteral("BMontagem"), 17);
    montagem.texto(QStringLiteral("LegMontagem"), QRectF(0, mm(1), mm(largura), mm(4.5)), U("Informações de Montagem"), n9);
    // The page is split into sevenths, about 28.6 mm each, with the 7.0 written out below. Adding
    // or removing a measure means changing that divisor as well.
    const std::vector<std::pair<const char*, const char*>> medidas{
        {"Ponte", "ponte"},           {"Ponte Aro", "ponte_aro"},          {"Aro Vertical", "aro_vertical"},
        {"Aro Horizontal", "aro_horizontal"}, {"Diagonal Maior", "diagonal_maior"}, {"Diagonal Inversa", "diagonal_inversa"},
        {"Descentralizaçao", "descentralizacao"}};
    for (size_t i = 0; i < medidas.size(); ++i) {
        const double x = (largura / 7.0) * double(i);
        montagem.texto(QStringLiteral("LegMedida%1").arg(i), QRectF(mm(x), mm(6), mm(largura / 7.0), mm(4.5)), U(medidas[i].first), n9,
                       Alinhamento::Centro);
        montagem.texto(QStringLiteral("DtMedida%1").arg(i), QRectF(mm(x), mm(11), mm(largura / 7.0), mm(4.5)), f(medidas[i].second), f9,
                       Alinhamento::Centro);
    }

    Banda& obs = banda(PapelBanda::Detalhe, QStringLiteral("BObs"), 16);
    obs.texto(QStringLiteral("LegObs"), QRectF(0, mm(1), mm(largura), mm(4.5)), U("Observações"), n9);
    obs.memo(QStringLiteral("DtObs"), QRectF(0, mm(6), mm(largura), mm(9.5)), obsDep, f9, false);
    // The band goes only when there is neither an observation nor a dependent; a dependent alone
    // keeps it.
    obs.visivel = !f("obs").trimmed().isEmpty() || !dependente.isEmpty();

    Banda& cabProdutos = banda(PapelBanda::Detalhe, QStringLiteral("BCabProdutos"), 11);
    cabProdutos.texto(QStringLiteral("LegProdutos"), QRectF(0, mm(1), mm(largura), mm(4.5)), QStringLiteral("Produtos"), n9);
    // Headings and product lines share these positions, which keeps them aligned. The list t must
    // hold four texts: code, product, quantity and value.
    const auto colunasProduto = [&](Banda& b, const QString& prefixo, const QStringList& t, const Fonte& fonte, double y) {
        b.texto(prefixo + QStringLiteral("Codigo"), QRectF(0, mm(y), mm(25), mm(4.5)), t[0], fonte);
        b.texto(prefixo + QStringLiteral("Produto"), QRectF(mm(25), mm(y), mm(115), mm(4.5)), t[1], fonte);
        b.texto(prefixo + QStringLiteral("Qtd"), QRectF(mm(140), mm(y), mm(20), mm(4.5)), t[2], fonte, Alinhamento::Direita);
        b.texto(prefixo + QStringLiteral("Valor"), QRectF(mm(160), mm(y), mm(40), mm(4.5)), t[3], fonte, Alinhamento::Direita);
    };
    colunasProduto(cabProdutos, QStringLiteral("Leg"), {U("Código"), QStringLiteral("Produto"), QStringLiteral("QTD"), QStringLiteral("P.Total Prazo")},
                   n9, 6);
    for (int i = 1; i <= 6; ++i) {
        // The first product's columns carry no number, while its quantity does: i = 1 reads
        // codigo_produtos, produtos, qtd1 and valores[0]; i = 3 reads codigo_produtos3, produtos3,
        // qtd3 and valores[2].
        const QString n = i == 1 ? QString() : QString::number(i);
        Banda& p = banda(PapelBanda::Detalhe, QStringLiteral("BProdutos%1").arg(i), 5);
        colunasProduto(p, QStringLiteral("Dt%1").arg(i),
                       {d.campos.value(QStringLiteral("codigo_produtos") + n), d.campos.value(QStringLiteral("produtos") + n),
                        d.campos.value(QStringLiteral("qtd%1").arg(i)), orders::slip::Valor(d.valores[size_t(i - 1)])},
                       f9, 0.25);
        // The name alone decides whether the line shows; a code, quantity or value without a name
        // does not bring it up.
        p.visivel = !d.campos.value(QStringLiteral("produtos") + n).trimmed().isEmpty();
    }
    Banda& rodapeProdutos = banda(PapelBanda::Detalhe, QStringLiteral("BTotal"), 8);
    rodapeProdutos.linha(QStringLiteral("LinhaTotal"), QPointF(0, mm(1)), QPointF(mm(largura), mm(1)), 0.5);
    rodapeProdutos.texto(QStringLiteral("LegValorTotal"), QRectF(mm(100), mm(2), mm(60), mm(5)), QStringLiteral("Valor Total"), n10,
                         Alinhamento::Direita);
    rodapeProdutos.texto(QStringLiteral("DtValorTotal"), QRectF(mm(160), mm(2), mm(40), mm(5)), total, n10, Alinhamento::Direita);
    Banda& rodape = banda(PapelBanda::RodapePagina, QStringLiteral("BRodape"), 6);
    rodape.texto(QStringLiteral("Rodape"), QRectF(0, mm(1), mm(largura), mm(4)), nota.Texto(QStringLiteral("rodape_relatorio")).trimmed(),
                 f8, Alinhamento::Centro);
    return r;
}

// The whole run sits in one try, so a standard exception from the reading, the layout or the
// output ends as a message and a false return, not as an exception in the caller.
bool ImpressoraOtica::Imprimir(int codigo)
{
    try {
        // Taken once, before the question, so the printed time is that of the request, however
        // long the answer takes.
        const QDateTime quando = agora ? agora() : QDateTime::currentDateTime();
        // Read before the question, so an order that does not exist is reported without asking
        // about paper first.
        const DadosOtica d = LerOtica(db_, codigo);
        if (interlocutor().pergunta(QStringLiteral("Deseja imprimir em padrão A4?"))) {
            auto r = MontarRelatorioOtica(db_, d, quando);
            report::ConfiguracaoSaida saida;
            const report::ResultadoSaida s = report::executar(*r, saida);
            // The engine hands back its failure as a text; throwing it sends it through the same
            // message as the other errors. It is tested before executado is returned, so a failure
            // does not pass as a run that was merely not carried out.
            if (!s.erro.isEmpty()) throw Exception(s.erro);
            return s.executado;
        }
        const ConfigOs cfg = ConfigOs::Ler(db_, estacao_);
        // Only the first two characters count, so a longer setting that starts with 04 is accepted
        // too. Any other choice returns false with no message.
        if (cfg.impressora.left(2) != QLatin1String("04")) return false;
        return UFuncoesCaixa::ImprimirComprovante(titulo_, SlipOtica(d, cfg, UFuncoesCaixa::EmpresaComprovante::Ler(db_), quando), true,
                                                  cfg.outraImpressora);
    } catch (const std::exception& e) {
        interlocutor().erro(QStringLiteral("Ocorreu um erro no momento de imprimir. Erro: ") + funcoes::MensagemErroUsuario(e));
        return false;
    }
}

}  // namespace orders::servico
