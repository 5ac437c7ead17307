/*
 * Turns queued products or a sheet list into report rows, one row per label, and lays them out on
 * a page made from a model's item string. Two paths share the page builder
 * montarRelatorioEtiquetas: ImprimirFila takes its rows from FilaEtiquetas and, after a real
 * print, has them recorded and removed, while ImprimirFolha takes a list from the caller and
 * records nothing. In both, the rows are built first, then the report, and report::executar sends
 * it out. CamposEtiqueta fixes the columns that the rows and the layout expressions have in
 * common.
 */
#include "products/etiquetas/impressao.h"

#include "shell/funcoes_sql.h"

#include <QFileInfo>
#include <QImage>
#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace etiquetas {

namespace {

// One item of a layout, written as type, optional name in brackets, colon and expression.
struct TokenEtiqueta {
    QChar tipo;
    QString nome;
    QString expressao;
};

// Items are separated by semicolons, so an expression cannot contain one, but later colons stay in
// it because the first colon does the split. For "g[total]:preco" the colon is at 8 and the
// bracket at 1, which gives name "total" (8 - 1 - 2 = 5 characters), type g and expression
// "preco". An empty type, as in ":nome", becomes t.
std::vector<TokenEtiqueta> lerTokensEtiqueta(const char* itens)
{
    std::vector<TokenEtiqueta> r;
    const QStringList partes = QString::fromUtf8(itens).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& p : partes) {
        const qsizetype dois = p.indexOf(QLatin1Char(':'));
        TokenEtiqueta t;
        QString cabeca = p.left(dois);
        t.expressao = p.mid(dois + 1);
        const qsizetype abre = cabeca.indexOf(QLatin1Char('['));
        if (abre > 0) {
            t.nome = cabeca.mid(abre + 1, cabeca.size() - abre - 2);
            cabeca = cabeca.left(abre);
        }
        t.tipo = cabeca.isEmpty() ? QLatin1Char('t') : cabeca.at(0);
        r.push_back(t);
    }
    return r;
}

// Relative heights, not millimetres: montarItensEtiqueta divides the label by their sum. A type
// without a case of its own weighs 1 and is drawn there as a plain text field.
double pesoTokenEtiqueta(QChar tipo)
{
    switch (tipo.toLatin1()) {
    case 'g': return 1.5;
    case 'b':
    case 'i':
    case 'l': return 2.5;
    case 'm': return 3;
    default: return 1;
    }
}

// Declared for each report, whether or not a value follows, so that a layout expression may name
// any of them. The spelling matters, "Plogo" included, since the same text is used as the key when
// values are set and looked up.
const QStringList kParametrosEtiqueta{QStringLiteral("pEmpresa"), QStringLiteral("pMensagem"), QStringLiteral("pMensagem2"),
                                      QStringLiteral("pMensagem3"), QStringLiteral("Plogo"), QStringLiteral("pNomeEmpresa")};

// Stacks the layout's items in one label of the band: each takes its share of the label's height.
void montarItensEtiqueta(report::Banda& b, const LayoutEtiqueta& l, double largura, double altura, const QImage& logo)
{
    const std::vector<TokenEtiqueta> tokens = lerTokensEtiqueta(l.itens);
    // A logo without an image adds no weight, so the other items share its space. The drawing loop
    // must skip it on the same condition, or the items would run past the label.
    double soma = 0;
    for (const TokenEtiqueta& t : tokens)
        if (t.tipo != QLatin1Char('l') || !logo.isNull()) soma += pesoTokenEtiqueta(t.tipo);
    // The margin is 1 mm, or a tenth of the height on labels under 10 mm. A 20 mm label with items
    // g, t and b has 18 mm to share over weights 1.5 + 1 + 2.5 = 5, so a unit is 3.6 mm and the
    // items get 5.4, 3.6 and 9 mm.
    const double folga = std::min(report::mm(1), altura / 10);
    const double unidade = soma > 0 ? (altura - 2 * folga) / soma : 0;
    double y = folga;
    int n = 0;
    for (const TokenEtiqueta& t : tokens) {
        if (t.tipo == QLatin1Char('l') && logo.isNull()) continue;
        const double h = unidade * pesoTokenEtiqueta(t.tipo);
        const QRectF ret(folga, y, largura - 2 * folga, h);
        // The counter moves on unnamed items alone, giving item1, item2 and so on. Names written
        // in the layout are kept as they are, because MontarEtiquetas finds the date items by
        // them.
        const QString nome = t.nome.isEmpty() ? QStringLiteral("item%1").arg(++n) : t.nome;
        report::Fonte f;
        // Text takes 80% of its item's height up to a cap of 4 mm, or 6 mm for type g. An item 5.4
        // mm high of type g gets 4.32 mm, and one of 10 mm would stop at 6.
        f.pixels = std::min(h * 0.8, report::mm(t.tipo == QLatin1Char('g') ? 6 : 4));
        f.negrito = t.tipo == QLatin1Char('g');
        switch (t.tipo.toLatin1()) {
        case 'b': b.codigoBarras(nome, ret, report::TipoCodigoBarras::Code128, t.expressao); break;
        case 'i': b.codigoBarras(nome, ret, report::TipoCodigoBarras::Itf, t.expressao); break;
        case 'l': b.imagem(nome, ret, logo); break;
        case 'm': {
            // A memo is three units tall to hold several lines, so its letter size comes from one
            // unit and not from the whole height. With a unit of 3.6 mm that is 2.88 mm, under the
            // cap of 3.
            f.pixels = std::min(unidade * 0.8, report::mm(3));
            b.memo(nome, ret, t.expressao, f);
            break;
        }
        default: b.campo(nome, ret, t.expressao, f); break;
        }
        y += h;
    }
}

// Page width and label width are separate: larguraPaginaMm sizes the paper, while the labels
// divide the layout's own width. This lets MontarEtiquetas widen the paper for margins without
// stretching the labels.
std::unique_ptr<report::Relatorio> montarRelatorioEtiquetas(const LayoutEtiqueta& l, double larguraPaginaMm, double topoMm,
                                                            double esquerdaMm, int pular,
                                                            std::shared_ptr<report::VisaoDados> linhas,
                                                            const std::map<QString, QString>& parametros)
{
    auto r = std::make_unique<report::Relatorio>();
    r->titulo = QStringLiteral("Etiquetas");
    r->papel = report::Papel::personalizado(larguraPaginaMm, l.alturaMm);
    r->papel.margens(topoMm, 0, esquerdaMm, 0);
    // Names are declared before values are set, and those without a value in parametros stay
    // declared.
    for (const QString& p : kParametrosEtiqueta) r->declararParametro(p);
    for (const auto& [nome, valor] : parametros) r->setParametro(nome, valor);
    r->setDados(linhas);
    // A layout without a label height uses what the top margin leaves of the page: 30 mm with a
    // margin of 5.08 gives 24.92. The floor of 1 mm keeps the band's height positive when the
    // margin is larger than the page.
    const double alturaMm = l.alturaEtiquetaMm > 0 ? l.alturaEtiquetaMm : std::max(l.alturaMm - topoMm, 1.0);
    report::Banda& b = r->adicionarBanda(report::PapelBanda::Detalhe, QStringLiteral("etiqueta"), report::mm(alturaMm));
    // The lower bound of 1 prevents a division by zero. A width of 105 mm with 3 labels per row
    // gives 35 mm each.
    const double largura = report::mm(l.larguraMm / std::max(l.porLinha, 1));
    // The starting position pular takes effect just for layouts with several labels per row; with
    // a single column it is ignored.
    if (l.porLinha > 1) {
        b.colunas = l.porLinha;
        b.larguraColuna = largura;
        b.primeiraPosicao = pular;
    }
    const auto logoIt = parametros.find(QStringLiteral("Plogo"));
    QImage logo;
    // An empty path, a missing file or one that cannot be read as an image all leave the logo
    // null, and montarItensEtiqueta then lays the label out without it.
    if (logoIt != parametros.end() && !logoIt->second.isEmpty() && QFileInfo::exists(logoIt->second)) logo.load(logoIt->second);
    montarItensEtiqueta(b, l, largura, report::mm(alturaMm), logo);
    return r;
}

Decimal decimalEtiqueta(const QVariant& v) { return v.isNull() ? Decimal() : Decimal::fromString(v.toString()); }
QString dataEtiqueta(const std::optional<QDate>& d) { return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Fields start as empty strings, so a field that a path does not fill prints as blank text.
QVector<QVariant> linhaVaziaEtiqueta() { return QVector<QVariant>(CamposEtiqueta().size(), QString()); }

// The field must be one of CamposEtiqueta: an unknown name gives index -1, which is outside the
// row.
void definirEtiqueta(QVector<QVariant>& linha, const QString& campo, const QVariant& v)
{
    linha[CamposEtiqueta().indexOf(campo)] = v;
}

void definirCodigoEtiqueta(QVector<QVariant>& linha, qint64 codigo)
{
    const QString c = QString::number(codigo);
    definirEtiqueta(linha, QStringLiteral("codigo"), c);
    // Interleaved 2 of 5 encodes digits in pairs, so a code with an odd number of digits gets a
    // leading zero: 123 becomes 0123, and 1234 stays as it is.
    definirEtiqueta(linha, QStringLiteral("codigo_itf"), c.size() % 2 ? QStringLiteral("0") + c : c);
}

}  // namespace

// The order of this list sets the position of each value in a row. A new field has to be added
// here before definirEtiqueta can fill it or a layout can show it.
const QStringList& CamposEtiqueta()
{
    static const QStringList c{QStringLiteral("codigo"),        QStringLiteral("codigo_itf"),  QStringLiteral("nome"),
                               QStringLiteral("nome2"),         QStringLiteral("nome3"),
                               QStringLiteral("preco"),         QStringLiteral("preco_prazo"),
                               QStringLiteral("preco_codigo"),  QStringLiteral("referencia1"),
                               QStringLiteral("tamanho"),       QStringLiteral("data"),
                               QStringLiteral("validade"),      QStringLiteral("valor_un"),
                               QStringLiteral("quantidade"),    QStringLiteral("receita"),
                               QStringLiteral("codigo_barra"),  QStringLiteral("un"),
                               QStringLiteral("data_fabricacao"), QStringLiteral("data_validade")};
    return c;
}

// Rows come out in one of two ways, by m.origem. With Copias they follow the queue's order and
// carry the queue's own name and price; otherwise name and price are read afresh from the registry
// and the rows are sorted by product code. In both, a row is repeated once per copy, so the report
// needs no notion of copies.
std::shared_ptr<report::VisaoDados> LinhasEtiquetas(QSqlDatabase db, const std::vector<LinhaFila>& fila,
                                                    const ModeloEtiqueta& m, bool prazo)
{
    auto v = std::make_shared<report::VisaoDados>(CamposEtiqueta());
    // Fills what both ways have in common; each then overwrites the fields it takes from
    // elsewhere, which is why it has to be called first.
    auto comum = [](const LinhaFila& l) {
        QVector<QVariant> r = linhaVaziaEtiqueta();
        definirCodigoEtiqueta(r, l.codigo);
        definirEtiqueta(r, QStringLiteral("nome"), l.nome);
        definirEtiqueta(r, QStringLiteral("nome2"), l.nome2);
        definirEtiqueta(r, QStringLiteral("nome3"), l.nome3);
        definirEtiqueta(r, QStringLiteral("preco"), TextoValor(l.preco));
        definirEtiqueta(r, QStringLiteral("tamanho"), l.tamanho);
        definirEtiqueta(r, QStringLiteral("data"), l.data);
        definirEtiqueta(r, QStringLiteral("validade"), l.validade);
        definirEtiqueta(r, QStringLiteral("valor_un"), l.valorUn);
        definirEtiqueta(r, QStringLiteral("quantidade"), l.quantidade);
        definirEtiqueta(r, QStringLiteral("receita"), l.receita);
        definirEtiqueta(r, QStringLiteral("codigo_barra"), l.codigoBarra);
        definirEtiqueta(r, QStringLiteral("un"), l.un);
        definirEtiqueta(r, QStringLiteral("data_fabricacao"), dataEtiqueta(l.dataFabricacao));
        definirEtiqueta(r, QStringLiteral("data_validade"), dataEtiqueta(l.dataValidade));
        return r;
    };
    if (m.origem == OrigemLinhas::Copias) {
        for (const LinhaFila& l : fila) {
            QVector<QVariant> r = comum(l);
            // Splits the first name part again at 35 characters and puts the rest, up to 15, in
            // place of the queue's second part. A text of 40 characters gives 35 and 5.
            if (m.nomeCurto) {
                definirEtiqueta(r, QStringLiteral("nome"), l.nome.left(35));
                definirEtiqueta(r, QStringLiteral("nome2"), l.nome.mid(35, 15));
            }
            for (int c = 0; c < l.qtdCopias; ++c) v->adicionar(r);
        }
        return v;
    }
    // The registry's name and price of each queued product, in product-code order.
    QStringList codigos;
    // The codes are joined into a PostgreSQL array literal such as {12,7}. They are integers, so
    // no quoting is needed, and a code listed twice does no harm inside ANY.
    for (const LinhaFila& l : fila) codigos << QString::number(l.codigo);
    struct Registro {
        QString nome, referencia;
        Decimal preco;
    };
    std::map<qint64, Registro> reg;
    // An empty queue skips the query; the loops below then add nothing and the view comes back
    // with no rows.
    if (!codigos.isEmpty()) {
        QSqlQuery q(db);
        funcoes::Executa(q,
                         QStringLiteral("SELECT codigo, nome, preco_vista::text, preco_prazo::text, referencia1 FROM "
                                        "produtos WHERE codigo = ANY(CAST(:pCods AS BIGINT[]))"),
                         {{QStringLiteral(":pCods"), QStringLiteral("{") + codigos.join(QLatin1Char(',')) + QStringLiteral("}")}});
        while (q.next())
            reg[q.value(0).toLongLong()] = {q.value(1).toString(), q.value(4).toString(),
                                            decimalEtiqueta(q.value(prazo ? 3 : 2))};
    }
    std::vector<LinhaFila> ordenada = fila;
    // The stable sort keeps rows of the same product in their queue order, so two entries with
    // different sizes or copies do not change places. It works on a copy because the caller's list
    // is const.
    std::stable_sort(ordenada.begin(), ordenada.end(), [](const LinhaFila& a, const LinhaFila& b) { return a.codigo < b.codigo; });
    for (const LinhaFila& l : ordenada) {
        const auto it = reg.find(l.codigo);
        // A queued product that the registry no longer has gets no label.
        if (it == reg.end()) continue;
        QVector<QVariant> r = comum(l);
        definirEtiqueta(r, QStringLiteral("nome"), it->second.nome);
        definirEtiqueta(r, QStringLiteral("preco"), TextoValor(it->second.preco));
        definirEtiqueta(r, QStringLiteral("preco_codigo"), CodigoPreco(it->second.preco));
        definirEtiqueta(r, QStringLiteral("referencia1"), it->second.referencia);
        for (int c = 0; c < l.qtdCopias; ++c) v->adicionar(r);
    }
    return v;
}

// Applies the model's rules on margins, width and parameters, builds the page, and then shows or
// hides the date items by name.
std::unique_ptr<report::Relatorio> MontarEtiquetas(const ModeloEtiqueta& m, std::shared_ptr<report::VisaoDados> linhas,
                                                   const OpcoesEtiqueta& o)
{
    const double emMm = 2.54;  // the form's margins are tenths of an inch
    double topo = o.topo * emMm, esquerda = o.esquerda * emMm;
    // Decides which of the user's margins the model respects. The form's value 2 is 2 * 2.54 =
    // 5.08 mm, the same as the fixed top margin.
    switch (m.margens) {
    case MargensModelo::TopoEsquerda: break;
    case MargensModelo::Topo: esquerda = 0; break;
    case MargensModelo::Fixas: topo = 5.08; esquerda = 0; break;
    case MargensModelo::Nenhuma: topo = 0; esquerda = 0; break;
    }
    double largura = m.layout.larguraMm;
    // Uses the left margin as the switch left it, so the models that zero it keep their plain
    // width. With a left margin of 5.08 mm, a 100 mm layout needs paper of 110.16 mm.
    if (m.larguraComMargem) largura += 2 * esquerda;
    std::map<QString, QString> p;
    const QString params = QString::fromLatin1(m.parametros);
    const QString empresa = m.empresaMaximo > 0 ? o.empresa.left(m.empresaMaximo) : o.empresa;
    if (params.contains(QLatin1String("pEmpresa"))) p[QStringLiteral("pEmpresa")] = empresa;
    // This is a substring test, so a model that names just pMensagem2 also passes, and all three
    // messages are set together.
    if (params.contains(QLatin1String("pMensagem"))) {
        p[QStringLiteral("pMensagem")] = o.mensagens[0];
        p[QStringLiteral("pMensagem2")] = o.mensagens[1];
        p[QStringLiteral("pMensagem3")] = o.mensagens[2];
    }
    // A missing file is passed on as an empty path, which montarRelatorioEtiquetas treats as no
    // logo.
    if (params.contains(QLatin1String("Plogo"))) p[QStringLiteral("Plogo")] = QFileInfo::exists(o.logo) ? o.logo : QString();
    auto r = montarRelatorioEtiquetas(m.layout, largura, topo, esquerda, 0, linhas, p);
    // The name must remain the one montarRelatorioEtiquetas gives its band, because the result is
    // used without a null check.
    report::Banda* b = r->banda(QStringLiteral("etiqueta"));
    // A layout that has no item of this name gives a null pointer and is left unchanged; the two
    // dates below work the same way.
    if (report::Item* d = b->item(QStringLiteral("DTData"))) d->visivel = o.dataEmissao;
    // the first copy decides for the whole print
    const bool temLinha = linhas && linhas->quantidade() > 0;
    // A missing date reaches the view as an empty string from dataEtiqueta, so testing the text is
    // enough. Checking temLinha first avoids reading row 0 of an empty view.
    if (report::Item* f = b->item(QStringLiteral("DTFabricacao")))
        f->visivel = temLinha && !linhas->valor(0, QStringLiteral("data_fabricacao")).toString().isEmpty();
    if (report::Item* v = b->item(QStringLiteral("DTValidade")))
        v->visivel = temLinha && !linhas->valor(0, QStringLiteral("data_validade")).toString().isEmpty();
    return r;
}

// Queue and model are checked before anything is built, so a refused print leaves the queue as it
// was. The rows are read into memory once, and the labels come from that copy.
ResultadoEtiquetas ImprimirFila(FilaEtiquetas& fila, int modelo, const OpcoesEtiqueta& o, const report::ConfiguracaoSaida& cfg)
{
    const std::vector<LinhaFila> linhas = fila.Linhas();
    if (linhas.empty()) throw EEtiqueta(QStringLiteral("Nenhum Produto Informado Para Impressão !"));
    const ModeloEtiqueta* m = ModeloEtiquetaNumero(modelo);
    if (!m) throw EEtiqueta(QStringLiteral("Modelo de etiqueta inválido: %1").arg(modelo));
    auto rel = MontarEtiquetas(*m, LinhasEtiquetas(fila.Banco(), linhas, *m, o.prazo), o);
    ResultadoEtiquetas r;
    r.saida = report::executar(*rel, cfg);
    // A preview does not count as a print, nor does a run that was not carried out or that
    // returned an error. In those cases the queue keeps its rows and can be printed again.
    r.impresso = r.saida.executado && r.saida.erro.isEmpty() && r.saida.destino != report::Destino::Visualizar;
    if (r.impresso) fila.RegistrarImpressas();
    return r;
}

// Uses the same search as the label printers' form, by code and then by reference. With prazo set,
// both amounts hold the term price, because the sheet's main price is taken from valorVista.
// Promotional prices are not considered.
std::optional<LinhaFolha> ProdutoFolha(QSqlDatabase db, const QString& texto, bool prazo)
{
    const std::optional<ProdutoEtiqueta> p = ProcurarProdutoEtiqueta(db, texto);
    if (!p) return std::nullopt;
    LinhaFolha l;
    l.codigo = p->codigo;
    l.produto = p->nome.left(45);
    l.valorVista = prazo ? p->precos.prazo : p->precos.vista;
    l.valorPrazo = p->precos.prazo;
    return l;
}

// Reads the same items as FilaEtiquetas::ImportarEntrada, but returns them as a list for the
// sheets and leaves the queue alone. The term price is not filled in, since the query does not
// bring one.
std::vector<LinhaFolha> LinhasFolhaDaEntrada(QSqlDatabase db, int numero)
{
    ExigirEntradaLancada(db, numero);
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT codigo_produto, nome_produto, preco_vista::text, COALESCE(qtd, 0)::text FROM "
                                    "entrad2 WHERE numero = :pNum ORDER BY pk"),
                     {{QStringLiteral(":pNum"), numero}});
    std::vector<LinhaFolha> r;
    while (q.next()) {
        LinhaFolha l;
        l.codigo = q.value(0).toLongLong();
        l.produto = q.value(1).toString().left(45);
        l.valorVista = decimalEtiqueta(q.value(2)).roundTo(2);
        l.qtdEtiqueta = int(decimalEtiqueta(q.value(3)).wholeUnits());
        r.push_back(l);
    }
    return r;
}

std::vector<LinhaFolha> ProdutosComEstoque(QSqlDatabase db, bool prazo)
{
    QSqlQuery q(db);
    // The comparison also drops products whose stock is NULL, so no COALESCE is needed.
    funcoes::Executa(q, QStringLiteral("select codigo, nome, preco_vista::text, preco_prazo::text, estoque::text from "
                                       "produtos where ativo = true and estoque > 0 order by codigo"));
    std::vector<LinhaFolha> r;
    while (q.next()) {
        LinhaFolha l;
        l.codigo = q.value(0).toLongLong();
        l.produto = q.value(1).toString().left(45);
        l.qtdEtiqueta = int(decimalEtiqueta(q.value(4)).wholeUnits());
        l.valorPrazo = decimalEtiqueta(q.value(3));
        // valorPrazo is set just before so that it can be reused here; prazo changes the main
        // price alone.
        l.valorVista = prazo ? l.valorPrazo : decimalEtiqueta(q.value(2));
        r.push_back(l);
    }
    return r;
}

// Makes one row per label, in the order of the list, and takes the size from the product's grade.
std::shared_ptr<report::VisaoDados> LinhasFolha(QSqlDatabase db, const std::vector<LinhaFolha>& lista)
{
    auto v = std::make_shared<report::VisaoDados>(CamposEtiqueta());
    // Each product's first grade size, all of them in one query.
    QStringList codigos;
    for (const LinhaFolha& l : lista)
        if (l.codigo > 0 && l.qtdEtiqueta > 0) codigos << QString::number(l.codigo);
    std::map<qint64, QString> tamanhos;
    if (!codigos.isEmpty()) {
        QSqlQuery q(db);
        // DISTINCT ON keeps the first row of each product in the ORDER BY, which is the grade
        // entry with the lowest pk.
        funcoes::Executa(q,
                         QStringLiteral("SELECT DISTINCT ON (produto_grade.codigo_produto) produto_grade.codigo_produto, "
                                        "tamanhos.nome FROM produto_grade, tamanhos WHERE produto_grade.codigo_tamanho = "
                                        "tamanhos.codigo AND produto_grade.codigo_produto = ANY(CAST(:pCods AS bigint[])) "
                                        "ORDER BY produto_grade.codigo_produto, produto_grade.pk"),
                         {{QStringLiteral(":pCods"), u'{' + codigos.join(u',') + u'}'}});
        while (q.next()) tamanhos[q.value(0).toLongLong()] = q.value(1).toString();
    }
    for (const LinhaFolha& l : lista) {
        // Lines without a product or without copies are skipped, so blank lines in the list are
        // harmless.
        if (l.codigo <= 0 || l.qtdEtiqueta <= 0) continue;
        QVector<QVariant> r = linhaVaziaEtiqueta();
        definirCodigoEtiqueta(r, l.codigo);
        definirEtiqueta(r, QStringLiteral("nome"), l.produto);
        definirEtiqueta(r, QStringLiteral("preco"), TextoValor(l.valorVista));
        definirEtiqueta(r, QStringLiteral("preco_prazo"), TextoValor(l.valorPrazo));
        // A product without a grade is not in the map, and the lookup then yields an empty size.
        definirEtiqueta(r, QStringLiteral("tamanho"), tamanhos[l.codigo]);
        for (int c = 0; c < l.qtdEtiqueta; ++c) v->adicionar(r);
    }
    return v;
}

// Margins are passed on as millimetres, with no conversion from tenths of an inch as in
// MontarEtiquetas. The starting row and column become one number of positions to skip, so that a
// partly used sheet can be fed again.
std::unique_ptr<report::Relatorio> MontarFolha(const ModeloFolha& m, std::shared_ptr<report::VisaoDados> linhas,
                                               const OpcoesFolha& o)
{
    // The company name is set even when the model leaves it out, as an empty text.
    std::map<QString, QString> p{{QStringLiteral("pNomeEmpresa"), m.comEmpresa ? o.empresa : QString()}};
    return montarRelatorioEtiquetas(m.layout, m.layout.larguraMm, o.margemSuperior, o.margemEsquerda,
                                    EtiquetasPuladas(o.linha, o.coluna, m.porLinha), linhas, p);
}

report::ResultadoSaida ImprimirFolha(QSqlDatabase db, const std::vector<LinhaFolha>& lista, int modelo,
                                     const OpcoesFolha& o, const report::ConfiguracaoSaida& cfg)
{
    // Tests the list and not its contents: lines with no copies pass this check and simply add no
    // labels.
    if (lista.empty()) throw EEtiqueta(QStringLiteral("Nenhum Produto informado !"));
    const ModeloFolha* m = ModeloFolhaNumero(modelo);
    if (!m) throw EEtiqueta(QStringLiteral("Modelo de etiqueta inválido: %1").arg(modelo));
    auto rel = MontarFolha(*m, LinhasFolha(db, lista), o);
    // The result goes straight back to the caller. Nothing is recorded as printed, so products
    // printed on sheets still turn up in FilaEtiquetas::ImportarPorCadastro.
    return report::executar(*rel, cfg);
}

}  // namespace etiquetas
