// The data grid: filter, summary, layouts kept in both stores, and the .xlsx export read back
// with libzip and libxml2.
#include "support/imprime_qstring.h"

#include "platform/messagebox.h"
#include "platform/settings.h"
#include "shell/ui/funcoes_grade.h"
#include "shell/ui/gravador_xlsx.h"
#include "shell/ui/tgrade.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QHeaderView>
#include <QAbstractTableModel>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <functional>
#include <map>

using namespace funcoes;

namespace {

struct Linha { int codigo; const char* descricao; double valor; QDate data; };

// The values are in no order, so a sort has to move rows, and they add up to 1274.70. The accents
// and the missing date of Sal are cases the filter and export tests rely on.
const Linha kLinhas[] = {
    {1, "Arroz", 25.9, QDate(2026, 1, 5)},     {2, "Feijão", 8.75, QDate(2026, 2, 10)},
    {3, "Açúcar", 4.5, QDate(2025, 12, 31)},   {4, "Café", 1234.56, QDate(2026, 3, 1)},
    {5, "Sal", 0.99, QDate()},
};

// The caller owns the model and the grid gets only a plain pointer, so the tests declare the model
// before the grid to have it outlive the grid. Without comData the fourth column is left out, as
// if it had been removed since a layout was saved.
std::unique_ptr<QStandardItemModel> modelo(bool comData = true)
{
    // These names go under UserRole beside the captions under DisplayRole. The loop follows this
    // list, so the last caption is simply unused when there are three columns.
    const QStringList nomes = comData ? QStringList{"codigo", "descricao", "valor", "data"}
                                      : QStringList{"codigo", "descricao", "valor"};
    const QStringList captions = {"Código", "Descrição", "Valor", "Data"};
    auto m = std::make_unique<QStandardItemModel>(0, int(nomes.size()));
    for (int c = 0; c < nomes.size(); ++c) {
        m->setHeaderData(c, Qt::Horizontal, captions[c], Qt::DisplayRole);
        m->setHeaderData(c, Qt::Horizontal, nomes[c], Qt::UserRole);
    }
    for (const Linha& l : kLinhas) {
        QList<QStandardItem*> itens;
        auto* a = new QStandardItem;
        // Stored as a number, not text, so sorting compares values: as text "10" would come before
        // "9".
        a->setData(l.codigo, Qt::DisplayRole);
        auto* b = new QStandardItem(QString::fromUtf8(l.descricao));
        auto* v = new QStandardItem;
        v->setData(l.valor, Qt::DisplayRole);
        itens << a << b << v;
        if (comData) {
            auto* d = new QStandardItem;
            // A row without a date keeps an item with no data, which the export must turn into no
            // cell at all.
            if (l.data.isValid())
                d->setData(l.data, Qt::DisplayRole);
            itens << d;
        }
        m->appendRow(itens);
    }
    return m;
}

// Formats go by column index, hence the check before touching column 3, which the shorter model
// lacks.
void formatar(TGrade& g)
{
    g.setFormato(2, {TipoColuna::Numero, QStringLiteral("#,##0.00")});
    if (g.colunas() > 3)
        g.setFormato(3, {TipoColuna::Data, QStringLiteral("dd/mm/yyyy")});
}

TEST(Grade, FiltroESumario)
{
    auto m = modelo();
    TGrade g;
    g.setModel(m.get());
    formatar(g);
    // The mask is written with a comma for thousands and a point for decimals, but the text comes
    // out the Brazilian way round.
    EXPECT_EQ(g.textoValor(2, 1234.56), QStringLiteral("1.234,56"));
    EXPECT_EQ(g.textoValor(3, QDate(2026, 2, 10)), QStringLiteral("10/02/2026"));
    g.setSumario(2, TipoSumario::Soma);
    g.setSumario(0, TipoSumario::Contagem);
    // 25.90 + 8.75 + 4.50 + 1234.56 + 0.99 = 1274.70, over the rows not filtered out.
    EXPECT_EQ(g.textoSumario(2), QStringLiteral("1.274,70"));
    g.setFiltro(1, QStringLiteral("CAF"));   // case ignored
    EXPECT_EQ(g.proxy()->rowCount(), 1);
    EXPECT_EQ(g.textoSumario(2), QStringLiteral("1.234,56"));
    EXPECT_EQ(g.textoSumario(0), QStringLiteral("1"));
    // Filters on different columns add up, so this one is cleared first; otherwise Café would be
    // the only candidate for the next filter and nothing would match.
    g.setFiltro(1, QString());
    g.setFiltro(2, QStringLiteral(",9"));   // filters the shown text: 25,90 and 0,99
    EXPECT_EQ(g.proxy()->rowCount(), 2);
    g.setSumario(2, TipoSumario::Maximo);
    // The maximum is taken among the two rows left, so 25,90 and not the 1.234,56 of the whole
    // table.
    EXPECT_EQ(g.textoSumario(2), QStringLiteral("25,90"));
}

// The parameter picks the store: true for the settings, false for an .ini file in the data folder.
class Layout : public ::testing::TestWithParam<bool> {};

TEST_P(Layout, IdaEVoltaComColunaRemovida)
{
    const bool registro = GetParam();
    // A different name per store, so neither run can pass by reading what the other one saved.
    const QString nome = QStringLiteral("GradeTeste") + (registro ? u'R' : u'I');
    {
        // The grid that saves lives only in this block. The grids that restore are new ones, so
        // what they show can come only from the store.
        auto m = modelo();
        TGrade g;
        g.setModel(m.get());
        formatar(g);
        QHeaderView* h = g.view()->horizontalHeader();
        // moveSection takes visual positions, so each logical column is looked up first. The order
        // goes from 0 1 2 3 to 2 0 1 3, and after the second move to 2 3 0 1.
        h->moveSection(h->visualIndex(2), 0);   // valor first
        h->moveSection(h->visualIndex(3), 1);   // then data
        // Resizing and hiding take logical columns, unlike the moves: this is descricao wherever
        // it stands now.
        h->resizeSection(1, 321);
        h->setSectionHidden(0, true);
        g.view()->sortByColumn(2, Qt::DescendingOrder);
        g.setFiltro(1, QStringLiteral("a"));
        g.setSumario(2, TipoSumario::Media);
        g.setLinhaFiltroVisivel(true);
        g.setRodapeVisivel(true);
        EXPECT_TRUE(GravaConfiguracoesGrid(g, nome, registro));
    }
    if (registro)
        EXPECT_TRUE(platform::Settings::contains(nome, QStringLiteral("Layout")));
    else
        EXPECT_TRUE(QFile::exists(QDir(platform::dataDir()).filePath(nome + QStringLiteral(".ini"))));

    // The same stored layout is restored twice, the second time into a model without the data
    // column. The missing column must not spoil what was kept for the others.
    for (bool comData : {true, false}) {
        SCOPED_TRACE(comData ? "mesmas colunas" : "coluna data removida");
        auto m = modelo(comData);
        TGrade g;
        g.setModel(m.get());
        formatar(g);
        // Called after setModel, since the layout is applied to columns that already exist.
        EXPECT_TRUE(RestauraConfiguracoesGrid(g, nome, registro));
        const QHeaderView* h = g.view()->horizontalHeader();
        // valor stays first even when data, which stood second, is gone.
        EXPECT_EQ(h->logicalIndex(0), 2);
        EXPECT_EQ(h->sectionSize(1), 321);
        EXPECT_TRUE(h->isSectionHidden(0));
        EXPECT_EQ(g.proxy()->sortColumn(), 2);
        EXPECT_EQ(g.proxy()->sortOrder(), Qt::DescendingOrder);
        EXPECT_EQ(g.filtro(1), QStringLiteral("a"));
        EXPECT_EQ(g.sumario(2), TipoSumario::Media);
        EXPECT_TRUE(g.linhaFiltroVisivel());
        EXPECT_TRUE(g.rodapeVisivel());
        if (comData) {
            EXPECT_EQ(h->logicalIndex(1), 3);
        }
        // Arroz, Açúcar, Café and Sal hold an "a" (Feijão an "ã"); highest value first
        ASSERT_EQ(g.proxy()->rowCount(), 4);
        // Read through the proxy, so filter and sort are both applied: 1234.56 is the highest of
        // the four values.
        EXPECT_EQ(g.proxy()->index(0, 1).data().toString(), QStringLiteral("Café"));
    }
    // A name never stored changes nothing.
    auto m = modelo();
    TGrade g;
    g.setModel(m.get());
    // Finding nothing stored counts as success, so the first opening of a grid is no error.
    EXPECT_TRUE(RestauraConfiguracoesGrid(g, QStringLiteral("NuncaGravada"), registro));
    EXPECT_EQ(g.view()->horizontalHeader()->logicalIndex(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Armazens, Layout, ::testing::Values(true, false));

// ---- grouping ----

std::unique_ptr<QStandardItemModel> modeloGrupos()
{
    // The two groups are interleaved on purpose: Bebidas is in rows 0, 2 and 4, so grouping has to
    // gather rows that aren't neighbours. Suco also comes before Água, which shows whether
    // subgroups are sorted.
    const char* linhas[][4] = {{"Bebidas", "Suco", "Laranja", "5"},     {"Mercearia", "Grãos", "Arroz", "25.9"},
                               {"Bebidas", "Água", "Mineral", "2"},     {"Mercearia", "Grãos", "Feijão", "8.75"},
                               {"Bebidas", "Suco", "Uva", "6"}};
    auto m = std::make_unique<QStandardItemModel>(0, 4);
    const char* captions[] = {"Grupo", "Subgrupo", "Produto", "Valor"};
    const char* nomes[] = {"grupo", "subgrupo", "produto", "valor"};
    for (int c = 0; c < 4; ++c) {
        m->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(captions[c]), Qt::DisplayRole);
        m->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(nomes[c]), Qt::UserRole);
    }
    for (const auto& l : linhas) {
        QList<QStandardItem*> itens;
        for (int c = 0; c < 3; ++c)
            itens << new QStandardItem(QString::fromUtf8(l[c]));
        auto* v = new QStandardItem;
        // Converted to a number so that 25.9 sorts above 5 and 6, which a text comparison would
        // not do.
        v->setData(QString::fromLatin1(l[3]).toDouble(), Qt::DisplayRole);
        itens << v;
        m->appendRow(itens);
    }
    return m;
}

// What the view shows: headings as their text, rows as "produto".
QStringList mostradas(const TGrade& g)
{
    QStringList r;
    const QAbstractItemModel* v = g.view()->model();
    for (int i = 0; i < v->rowCount(); ++i) {
        const int fonte = g.linhaDaFonte(v->index(i, 0));
        // A negative source row marks a heading. Its text is trimmed of the indent and then loses
        // two characters that stand before the title. Data rows are read from the source model, so
        // the grouping model's own column layout plays no part.
        r << (fonte < 0 ? v->index(i, 0).data().toString().trimmed().mid(2) : g.modelo()->index(fonte, 2).data().toString());
    }
    return r;
}

// Builds the header menu for the column and triggers the action with exactly this text, the way a
// user would. The menu is owned here and lives until the action has run. An unknown text is
// recorded as a failure instead of passing unnoticed.
void acionar(TGrade& g, int coluna, const QString& texto)
{
    std::unique_ptr<QMenu> m(g.menuCabecalho(coluna));
    for (QAction* a : m->actions())
        if (a->text() == texto) {
            a->trigger();
            return;
        }
    ADD_FAILURE() << "no action " << texto.toStdString();
}

TEST(Agrupamento, TitulosDobrasFiltroOrdemELayout)
{
    auto m = modeloGrupos();
    TGrade g;
    g.setModel(m.get());
    g.setFormato(3, {TipoColuna::Numero, QStringLiteral("#,##0.00")});
    QHeaderView* h = g.view()->horizontalHeader();
    // Set before grouping, because grouping gives the view another model and a header could lose
    // its widths then.
    h->resizeSection(2, 222);
    acionar(g, 0, QStringLiteral("Agrupar por esta coluna"));
    EXPECT_EQ(g.agrupamento(), QList<int>{0});
    EXPECT_EQ(h->sectionSize(2), 222) << "the header keeps its state when the view changes model";
    // Inside a group the rows keep their source order as long as no sort is set: Laranja, Mineral
    // and Uva are source rows 0, 2 and 4.
    EXPECT_EQ(mostradas(g), QStringList({"Grupo: Bebidas (3)", "Laranja", "Mineral", "Uva", "Grupo: Mercearia (2)", "Arroz",
                                         "Feijão"}));
    EXPECT_EQ(g.linhaDaFonte(g.view()->model()->index(0, 1)), -1);
    // View row 0 is the heading and row 1 Laranja, so row 2 is Mineral, which is also row 2 of the
    // source.
    EXPECT_EQ(g.linhaDaFonte(g.view()->model()->index(2, 1)), 2);

    // Two levels, then folding by the keyboard and by the menu.
    g.agrupar(1);
    const QStringList duas = {"Grupo: Bebidas (3)", "Subgrupo: Água (1)", "Mineral", "Subgrupo: Suco (2)", "Laranja", "Uva",
                              "Grupo: Mercearia (2)", "Subgrupo: Grãos (2)", "Arroz", "Feijão"};
    EXPECT_EQ(mostradas(g), duas);
    g.view()->setFocus();
    // The keys act on the current row, so the first heading is made current before they are sent.
    g.view()->setCurrentIndex(g.view()->model()->index(0, 0));
    QKeyEvent menos(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier);
    QCoreApplication::sendEvent(g.view(), &menos);
    // Folding Bebidas hides its five lines, subgroup headings included, and leaves 10 - 5 = 5.
    EXPECT_EQ(mostradas(g), QStringList({"Grupo: Bebidas (3)", "Grupo: Mercearia (2)", "Subgrupo: Grãos (2)", "Arroz", "Feijão"}));
    QCoreApplication::sendEvent(g.view(), &menos);   // folded already: stays folded
    EXPECT_EQ(mostradas(g).size(), 5);
    QKeyEvent mais(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier);
    QCoreApplication::sendEvent(g.view(), &mais);
    EXPECT_EQ(mostradas(g), duas);
    // The command reaches the groups from any header; column 2 is not a grouped one.
    acionar(g, 2, QStringLiteral("Recolher todos os grupos"));
    EXPECT_EQ(mostradas(g), QStringList({"Grupo: Bebidas (3)", "Grupo: Mercearia (2)"}));
    // The export still writes every row.
    EXPECT_EQ(g.linhasAgrupadas(true).size(), std::size_t(duas.size()));
    acionar(g, 2, QStringLiteral("Expandir todos os grupos"));

    // The filter and the sort reach the groups and their counts.
    g.desagrupar(1);
    g.setFiltro(2, QStringLiteral("r"));
    // Laranja, Mineral and Arroz have an "r", while Uva and Feijão do not, so the counts fall to 2
    // and 1.
    EXPECT_EQ(mostradas(g), QStringList({"Grupo: Bebidas (2)", "Laranja", "Mineral", "Grupo: Mercearia (1)", "Arroz"}));
    g.setFiltro(2, QString());
    // Sorting by the grouped column turns the order of the groups themselves.
    g.view()->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(mostradas(g).first(), QStringLiteral("Grupo: Mercearia (2)"));
    // Sorting by another column orders the rows inside each group, 6, 5, 2 and 25.9, 8.75, and the
    // groups go back to ascending order.
    g.view()->sortByColumn(3, Qt::DescendingOrder);
    EXPECT_EQ(mostradas(g), QStringList({"Grupo: Bebidas (3)", "Uva", "Laranja", "Mineral", "Grupo: Mercearia (2)", "Arroz",
                                         "Feijão"}));

    // Kept with the layout; a look-up grid that allows no grouping ignores it.
    g.agrupar(1);
    EXPECT_TRUE(GravaConfiguracoesGrid(g, QStringLiteral("GradeAgrupada"), true));
    for (bool permitido : {true, false}) {
        TGrade outra;
        outra.setModel(m.get());
        outra.setAgrupamentoPermitido(permitido);
        EXPECT_TRUE(RestauraConfiguracoesGrid(outra, QStringLiteral("GradeAgrupada"), true));
        EXPECT_EQ(outra.agrupamento(), permitido ? QList<int>({0, 1}) : QList<int>());
        // Ten lines with both levels, or just the five source rows when the stored grouping is
        // ignored.
        EXPECT_EQ(outra.view()->model()->rowCount(), permitido ? 10 : 5);
        std::unique_ptr<QMenu> menu(outra.menuCabecalho(2));
        // With grouping allowed, its command must be the first action. Without it the menu may be
        // empty or begin with something else, and the empty test comes first so that actions()[0]
        // is not read from an empty list.
        EXPECT_EQ(menu->actions().isEmpty() || menu->actions()[0]->text() != QStringLiteral("Agrupar por esta coluna"), !permitido);
    }
    // Takes off both levels at once, and the view goes straight back to the proxy.
    acionar(g, 0, QStringLiteral("Remover agrupamento"));
    EXPECT_TRUE(g.agrupamento().isEmpty());
    EXPECT_EQ(g.view()->model(), g.proxy());
    // The descending sort by valor outlives the grouping, so the first line is Arroz with 25.9,
    // source row 1.
    EXPECT_EQ(g.linhaDaFonte(g.view()->model()->index(0, 0)), 1) << "highest value first: Arroz";
}

// ---- reading the workbook back ----

QByteArray lerDoZip(const QString& arquivo, const char* nome)
{
    int erro = 0;
    // An archive that won't open and an entry that isn't there both give empty bytes. lerPlanilha
    // relies on this for the shared strings, which a workbook may lack.
    zip_t* z = zip_open(arquivo.toLocal8Bit().constData(), ZIP_RDONLY, &erro);
    if (!z)
        return {};
    QByteArray r;
    if (zip_file_t* f = zip_fopen(z, nome, 0)) {
        char buf[65536];
        zip_int64_t n;
        // zip_fread gives 0 at the end and a negative number on failure, so n must be signed and
        // both end the loop.
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            r.append(buf, qsizetype(n));
        zip_fclose(f);
    }
    zip_close(z);
    return r;
}

// valor is the text as resolved from the sheet, with numbers and dates still unformatted; formato
// is the code that would be applied to it.
struct Celula { QString tipo; QString valor; QString formato; };

// Looks only at direct children and skips text nodes. A null parent gives an empty list, so an
// optional section needs no special case.
std::vector<xmlNode*> filhos(xmlNode* n, const char* nome)
{
    std::vector<xmlNode*> r;
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && !xmlStrcmp(c->name, BAD_CAST nome))
            r.push_back(c);
    return r;
}

// A missing attribute becomes an empty string, and toInt() makes that 0: a cell without "s" takes
// style 0, as the format defines. libxml2 returns a copy, which has to be released here.
QString atributo(xmlNode* n, const char* nome)
{
    xmlChar* v = xmlGetProp(n, BAD_CAST nome);
    const QString r = v ? QString::fromUtf8(reinterpret_cast<char*>(v)) : QString();
    xmlFree(v);
    return r;
}

// Joins the text of the whole subtree, so a string split into several runs reads as one.
QString texto(xmlNode* n)
{
    xmlChar* v = xmlNodeGetContent(n);
    const QString r = QString::fromUtf8(reinterpret_cast<char*>(v));
    xmlFree(v);
    return r;
}

// Cells by reference ("B3"), with the number format of their style.
std::map<QString, Celula> lerPlanilha(const QString& arquivo)
{
    const QByteArray estilos = lerDoZip(arquivo, "xl/styles.xml");
    const QByteArray folha = lerDoZip(arquivo, "xl/worksheets/sheet1.xml");
    const QByteArray compartilhadas = lerDoZip(arquivo, "xl/sharedStrings.xml");
    // Built-in formats are used by number without being declared in the workbook, so those two are
    // filled in beforehand.
    std::map<int, QString> formatos = {{0, "General"}, {14, "mm-dd-yy"}};
    std::vector<QString> formatoDoEstilo, textos;
    xmlDoc* de = xmlReadMemory(estilos.constData(), int(estilos.size()), nullptr, nullptr, 0);
    xmlNode* re = xmlDocGetRootElement(de);
    for (xmlNode* nf : filhos(filhos(re, "numFmts").empty() ? nullptr : filhos(re, "numFmts")[0], "numFmt"))
        formatos[atributo(nf, "numFmtId").toInt()] = atributo(nf, "formatCode");
    // A cell's "s" is a position in cellXfs, not a format number. The vector keeps that order, so
    // style 2 is the third xf and leads to its numFmtId and then to the code.
    for (xmlNode* xf : filhos(filhos(re, "cellXfs")[0], "xf"))
        formatoDoEstilo.push_back(formatos[atributo(xf, "numFmtId").toInt()]);
    xmlFreeDoc(de);
    if (!compartilhadas.isEmpty()) {
        xmlDoc* ds = xmlReadMemory(compartilhadas.constData(), int(compartilhadas.size()), nullptr, nullptr, 0);
        for (xmlNode* si : filhos(xmlDocGetRootElement(ds), "si"))
            textos.push_back(texto(si));
        xmlFreeDoc(ds);
    }
    std::map<QString, Celula> r;
    xmlDoc* df = xmlReadMemory(folha.constData(), int(folha.size()), nullptr, nullptr, 0);
    for (xmlNode* row : filhos(filhos(xmlDocGetRootElement(df), "sheetData")[0], "row")) {
        for (xmlNode* c : filhos(row, "c")) {
            Celula cel;
            cel.tipo = atributo(c, "t");
            const int s = atributo(c, "s").toInt();
            cel.formato = std::size_t(s) < formatoDoEstilo.size() ? formatoDoEstilo[std::size_t(s)] : QString();
            // Text may be written in the cell or kept in the shared table. With t="s" the "v"
            // holds an index, so 2 means the third shared string; other types carry the value
            // itself in "v".
            if (cel.tipo == QLatin1String("inlineStr"))
                cel.valor = texto(filhos(c, "is")[0]);
            else if (cel.tipo == QLatin1String("s"))
                cel.valor = textos.at(std::size_t(texto(filhos(c, "v")[0]).toInt()));
            else
                cel.valor = texto(filhos(c, "v")[0]);
            // Cells the sheet doesn't have get no entry, which lets the tests check with count()
            // that nothing was written.
            r[atributo(c, "r")] = cel;
        }
    }
    xmlFreeDoc(df);
    return r;
}

TEST(Exportar, TodasAsLinhasComTiposEFormatos)
{
    QTemporaryDir dir;
    auto m = modelo();
    TGrade g;
    g.setModel(m.get());
    formatar(g);
    // Hiding codigo also shifts the letters: descricao becomes A, valor B and data C.
    g.view()->horizontalHeader()->setSectionHidden(0, true);   // hidden: not exported
    g.view()->sortByColumn(2, Qt::AscendingOrder);
    g.view()->selectRow(1);                                       // the selection does not matter
    QString arquivo = dir.filePath(QStringLiteral("grade.xlsx"));
    const QString capturas = qEnvironmentVariable("QVR_CAPTURAS");
    if (!capturas.isEmpty()) {
        QDir().mkpath(capturas);
        arquivo = QDir(capturas).filePath(QStringLiteral("grade.xlsx"));
        // The capture folder outlives the run, so an old workbook is removed lest it be taken for
        // the new one.
        QFile::remove(arquivo);
    }
    platform::ScriptedMessageBox caixas;
    // Answers yes to the question whether to open the file, which is what makes gAbrirArquivo run
    // and fill aberto.
    caixas.answer(true);
    QString aberto;
    gEscolherArquivoXLSX = [&] { return arquivo; };
    gAbrirArquivo = [&](const QString& a) { aberto = a; };
    ASSERT_TRUE(ExportarGridXLSX(g));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Arquivo gerado com sucesso, deseja abrir?"));
    EXPECT_EQ(aberto, arquivo);

    const auto c = lerPlanilha(arquivo);
    EXPECT_EQ(c.at("A1").valor, QStringLiteral("Descrição"));
    EXPECT_EQ(c.at("B1").valor, QStringLiteral("Valor"));
    EXPECT_EQ(c.at("C1").valor, QStringLiteral("Data"));
    EXPECT_EQ(c.count("D1"), 0u);
    // ascending by value: Sal, Açúcar, Feijão, Arroz, Café
    const char* ordem[] = {"Sal", "Açúcar", "Feijão", "Arroz", "Café"};
    const double valores[] = {0.99, 4.5, 8.75, 25.9, 1234.56};
    const QDate datas[] = {QDate(), QDate(2025, 12, 31), QDate(2026, 2, 10), QDate(2026, 1, 5), QDate(2026, 3, 1)};
    for (int i = 0; i < 5; ++i) {
        // Row 1 holds the captions, so item 0 is in sheet row 2.
        const QString r = QString::number(i + 2);
        EXPECT_EQ(c.at("A" + r).valor, QString::fromUtf8(ordem[i])) << i;
        const Celula& v = c.at("B" + r);
        // A number has type "n" or none at all; any text type would mean the value was exported as
        // it is shown.
        EXPECT_TRUE(v.tipo.isEmpty() || v.tipo == QLatin1String("n")) << i;
        EXPECT_DOUBLE_EQ(v.valor.toDouble(), valores[i]) << i;
        EXPECT_EQ(v.formato, QStringLiteral("#,##0.00")) << i;
        if (datas[i].isValid()) {
            const Celula& d = c.at("C" + r);
            // Spreadsheets store a date as a count of days, with day 0 at 30/12/1899 for modern
            // dates: 31/12/2025 is 46022.
            EXPECT_EQ(d.valor.toDouble(), double(QDate(1899, 12, 30).daysTo(datas[i]))) << i;
            EXPECT_EQ(d.formato, QStringLiteral("dd/mm/yyyy")) << i;
        } else {
            EXPECT_EQ(c.count("C" + r), 0u);
        }
    }
    // Five rows after the captions end at row 6.
    EXPECT_EQ(c.count("A7"), 0u);

    // Cancelled dialog: nothing written; a folder that does not exist: the error message.
    gEscolherArquivoXLSX = [] { return QString(); };
    // Cancelling gives an empty path, and the export returns false for it just as for a failure.
    EXPECT_FALSE(ExportarGridXLSX(g));
    gEscolherArquivoXLSX = [&] { return dir.filePath(QStringLiteral("nao/existe/grade.xlsx")); };
    EXPECT_FALSE(ExportarGridXLSX(g));
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Ocorreu um erro no momento de gerar o arquivo, verifique!\rErro: ")));
}

TEST(Exportar, AgrupadaComOsGruposExpandidos)
{
    QTemporaryDir dir;
    auto m = modeloGrupos();
    TGrade g;
    g.setModel(m.get());
    g.setFormato(3, {TipoColuna::Numero, QStringLiteral("#,##0.00")});
    g.setAgrupamento({0});
    g.alternarGrupo(0);   // folded on the screen, expanded in the file
    // Two headings plus the two rows of Mercearia; the three of Bebidas are folded away.
    ASSERT_EQ(g.view()->model()->rowCount(), 4);
    const QString arquivo = dir.filePath(QStringLiteral("agrupada.xlsx"));
    QString erro;
    // Writes straight to the path, with no file dialog or message box in between.
    ASSERT_TRUE(GravarGradeXLSX(g, arquivo, &erro)) << erro.toStdString();
    const auto c = lerPlanilha(arquivo);
    EXPECT_EQ(c.at("A1").valor, QStringLiteral("Grupo"));
    // A null value marks a heading, which fills only column A and leaves D without a cell. Its
    // text carries no fold mark in the file.
    const char* esperado[][2] = {{"Grupo: Bebidas (3)", nullptr}, {"Bebidas", "5"},  {"Bebidas", "2"}, {"Bebidas", "6"},
                                 {"Grupo: Mercearia (2)", nullptr}, {"Mercearia", "25.9"}, {"Mercearia", "8.75"}};
    // Two headings and five rows take sheet rows 2 to 8, so A9 must be absent.
    for (int i = 0; i < 7; ++i) {
        const QString r = QString::number(i + 2);
        EXPECT_EQ(c.at("A" + r).valor, QString::fromUtf8(esperado[i][0])) << i;
        if (esperado[i][1])
            EXPECT_DOUBLE_EQ(c.at("D" + r).valor.toDouble(), QString::fromLatin1(esperado[i][1]).toDouble()) << i;
        else
            EXPECT_EQ(c.count("D" + r), 0u) << i;
    }
    EXPECT_EQ(c.count("A9"), 0u);
}

// Rows made on demand: a grid as long as a workbook can take, without keeping them.
class LinhasGeradas : public QAbstractTableModel {
public:
    LinhasGeradas(int linhas, std::function<QString(int)> texto) : linhas_(linhas), texto_(std::move(texto)) {}
    // Zero under a valid parent keeps this a flat table, as Qt expects from table models.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : linhas_; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        // The text is made at each request and not kept, so a million rows cost no memory in the
        // model.
        return role == Qt::DisplayRole ? QVariant(texto_(i.row())) : QVariant();
    }
    QVariant headerData(int, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal) return {};
        if (role == Qt::DisplayRole) return QStringLiteral("Descrição");
        // The same identifier role the other models fill, so the grid meets a column described in
        // the usual way.
        if (role == Qt::UserRole) return QStringLiteral("descricao");
        return {};
    }

private:
    int linhas_;
    std::function<QString(int)> texto_;
};

// A grid the writer could not hold whole, or could not write where the user chose, is not saved: the
// file the user had under that name stays as it was, nothing is left beside it, and the box tells the
// reason in Portuguese with what to do.
TEST(Exportar, OQueNaoCabeNaoSaiComoFeito)
{
    struct Caso {
        const char* nome;
        int linhas;
        std::function<QString(int)> texto;
        const char* pasta;     // under the temporary folder; missing: the folder is not there
        const char* mensagem;  // part of the reason told
    };
    const std::vector<Caso> casos{
        // the headings take the first row, so the last of these rows is one too many
        {"linhas além do limite", kLinhasXLSX, [](int) { return QStringLiteral("x"); }, "", "1.048.576"},
        {"texto longo demais", 3, [](int l) { return l == 1 ? QString(40000, u'a') : QStringLiteral("x"); }, "",
         "A3"},
        {"pasta que não existe", 3, [](int) { return QStringLiteral("x"); }, "faltando/", "pasta"},
    };
    platform::ScriptedMessageBox caixas;
    // Should a case succeed by mistake, the question about opening the file gets a no.
    caixas.answer(false);
    gAbrirArquivo = [](const QString&) {};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QString::fromLatin1(c.pasta) + QStringLiteral("grade.xlsx"));
        // Where the folder exists, an earlier file is put under the same name, to see whether a
        // failed export touches it.
        if (!*c.pasta) {
            QFile antes(arquivo);
            ASSERT_TRUE(antes.open(QIODevice::WriteOnly));
            antes.write("a planilha de ontem");
        }
        LinhasGeradas m(c.linhas, c.texto);
        TGrade g;
        g.setModel(&m);
        gEscolherArquivoXLSX = [&] { return arquivo; };
        EXPECT_FALSE(ExportarGridXLSX(g));
        const QString texto = caixas.last().text;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Ocorreu um erro no momento de gerar o arquivo, verifique!\rErro: ")))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.mensagem))) << texto.toStdString();
        // Looks for an English "Error" or "error" leaking from a library; the Portuguese "Erro"
        // does not contain these letters.
        EXPECT_FALSE(texto.contains(QStringLiteral("rror"))) << texto.toStdString();
        if (!*c.pasta) {
            QFile depois(arquivo);
            ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
            EXPECT_EQ(depois.readAll(), QByteArray("a planilha de ontem"));
            // The old file alone in the folder shows that no half-written or temporary file was
            // left.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("grade.xlsx")});
        }
    }
}

}  // namespace
