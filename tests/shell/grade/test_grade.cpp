// The data grid: filter, summary, layouts kept in both stores, and the .xlsx export read back
// with libzip and libxml2.
#include "support/imprime_qstring.h"

#include "platform/messagebox.h"
#include "platform/settings.h"
#include "shell/ui/funcoes_grade.h"
#include "shell/ui/tgrade.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <map>

using namespace funcoes;

namespace {

struct Linha { int codigo; const char* descricao; double valor; QDate data; };

const Linha kLinhas[] = {
    {1, "Arroz", 25.9, QDate(2026, 1, 5)},     {2, "Feijão", 8.75, QDate(2026, 2, 10)},
    {3, "Açúcar", 4.5, QDate(2025, 12, 31)},   {4, "Café", 1234.56, QDate(2026, 3, 1)},
    {5, "Sal", 0.99, QDate()},
};

std::unique_ptr<QStandardItemModel> modelo(bool comData = true)
{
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
        a->setData(l.codigo, Qt::DisplayRole);
        auto* b = new QStandardItem(QString::fromUtf8(l.descricao));
        auto* v = new QStandardItem;
        v->setData(l.valor, Qt::DisplayRole);
        itens << a << b << v;
        if (comData) {
            auto* d = new QStandardItem;
            if (l.data.isValid())
                d->setData(l.data, Qt::DisplayRole);
            itens << d;
        }
        m->appendRow(itens);
    }
    return m;
}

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
    EXPECT_EQ(g.textoValor(2, 1234.56), QStringLiteral("1.234,56"));
    EXPECT_EQ(g.textoValor(3, QDate(2026, 2, 10)), QStringLiteral("10/02/2026"));
    g.setSumario(2, TipoSumario::Soma);
    g.setSumario(0, TipoSumario::Contagem);
    EXPECT_EQ(g.textoSumario(2), QStringLiteral("1.274,70"));
    g.setFiltro(1, QStringLiteral("CAF"));   // case ignored
    EXPECT_EQ(g.proxy()->rowCount(), 1);
    EXPECT_EQ(g.textoSumario(2), QStringLiteral("1.234,56"));
    EXPECT_EQ(g.textoSumario(0), QStringLiteral("1"));
    g.setFiltro(1, QString());
    g.setFiltro(2, QStringLiteral(",9"));   // filters the shown text: 25,90 and 0,99
    EXPECT_EQ(g.proxy()->rowCount(), 2);
    g.setSumario(2, TipoSumario::Maximo);
    EXPECT_EQ(g.textoSumario(2), QStringLiteral("25,90"));
}

class Layout : public ::testing::TestWithParam<bool> {};

TEST_P(Layout, IdaEVoltaComColunaRemovida)
{
    const bool registro = GetParam();
    const QString nome = QStringLiteral("GradeTeste") + (registro ? u'R' : u'I');
    {
        auto m = modelo();
        TGrade g;
        g.setModel(m.get());
        formatar(g);
        QHeaderView* h = g.view()->horizontalHeader();
        h->moveSection(h->visualIndex(2), 0);   // valor first
        h->moveSection(h->visualIndex(3), 1);   // then data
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

    for (bool comData : {true, false}) {
        SCOPED_TRACE(comData ? "mesmas colunas" : "coluna data removida");
        auto m = modelo(comData);
        TGrade g;
        g.setModel(m.get());
        formatar(g);
        EXPECT_TRUE(RestauraConfiguracoesGrid(g, nome, registro));
        const QHeaderView* h = g.view()->horizontalHeader();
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
        EXPECT_EQ(g.proxy()->index(0, 1).data().toString(), QStringLiteral("Café"));
    }
    // A name never stored changes nothing.
    auto m = modelo();
    TGrade g;
    g.setModel(m.get());
    EXPECT_TRUE(RestauraConfiguracoesGrid(g, QStringLiteral("NuncaGravada"), registro));
    EXPECT_EQ(g.view()->horizontalHeader()->logicalIndex(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Armazens, Layout, ::testing::Values(true, false));

// ---- reading the workbook back ----

QByteArray lerDoZip(const QString& arquivo, const char* nome)
{
    int erro = 0;
    zip_t* z = zip_open(arquivo.toLocal8Bit().constData(), ZIP_RDONLY, &erro);
    if (!z)
        return {};
    QByteArray r;
    if (zip_file_t* f = zip_fopen(z, nome, 0)) {
        char buf[65536];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            r.append(buf, qsizetype(n));
        zip_fclose(f);
    }
    zip_close(z);
    return r;
}

struct Celula { QString tipo; QString valor; QString formato; };

std::vector<xmlNode*> filhos(xmlNode* n, const char* nome)
{
    std::vector<xmlNode*> r;
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && !xmlStrcmp(c->name, BAD_CAST nome))
            r.push_back(c);
    return r;
}

QString atributo(xmlNode* n, const char* nome)
{
    xmlChar* v = xmlGetProp(n, BAD_CAST nome);
    const QString r = v ? QString::fromUtf8(reinterpret_cast<char*>(v)) : QString();
    xmlFree(v);
    return r;
}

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
    std::map<int, QString> formatos = {{0, "General"}, {14, "mm-dd-yy"}};
    std::vector<QString> formatoDoEstilo, textos;
    xmlDoc* de = xmlReadMemory(estilos.constData(), int(estilos.size()), nullptr, nullptr, 0);
    xmlNode* re = xmlDocGetRootElement(de);
    for (xmlNode* nf : filhos(filhos(re, "numFmts").empty() ? nullptr : filhos(re, "numFmts")[0], "numFmt"))
        formatos[atributo(nf, "numFmtId").toInt()] = atributo(nf, "formatCode");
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
            if (cel.tipo == QLatin1String("inlineStr"))
                cel.valor = texto(filhos(c, "is")[0]);
            else if (cel.tipo == QLatin1String("s"))
                cel.valor = textos.at(std::size_t(texto(filhos(c, "v")[0]).toInt()));
            else
                cel.valor = texto(filhos(c, "v")[0]);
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
    g.view()->horizontalHeader()->setSectionHidden(0, true);   // hidden: not exported
    g.view()->sortByColumn(2, Qt::AscendingOrder);
    g.view()->selectRow(1);                                       // the selection does not matter
    QString arquivo = dir.filePath(QStringLiteral("grade.xlsx"));
    const QString capturas = qEnvironmentVariable("QVR_CAPTURAS");
    if (!capturas.isEmpty()) {
        QDir().mkpath(capturas);
        arquivo = QDir(capturas).filePath(QStringLiteral("grade.xlsx"));
        QFile::remove(arquivo);
    }
    platform::ScriptedMessageBox caixas;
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
        const QString r = QString::number(i + 2);
        EXPECT_EQ(c.at("A" + r).valor, QString::fromUtf8(ordem[i])) << i;
        const Celula& v = c.at("B" + r);
        EXPECT_TRUE(v.tipo.isEmpty() || v.tipo == QLatin1String("n")) << i;
        EXPECT_DOUBLE_EQ(v.valor.toDouble(), valores[i]) << i;
        EXPECT_EQ(v.formato, QStringLiteral("#,##0.00")) << i;
        if (datas[i].isValid()) {
            const Celula& d = c.at("C" + r);
            EXPECT_EQ(d.valor.toDouble(), double(QDate(1899, 12, 30).daysTo(datas[i]))) << i;
            EXPECT_EQ(d.formato, QStringLiteral("dd/mm/yyyy")) << i;
        } else {
            EXPECT_EQ(c.count("C" + r), 0u);
        }
    }
    EXPECT_EQ(c.count("A7"), 0u);

    // Cancelled dialog: nothing written; a folder that does not exist: the error message.
    gEscolherArquivoXLSX = [] { return QString(); };
    EXPECT_FALSE(ExportarGridXLSX(g));
    gEscolherArquivoXLSX = [&] { return dir.filePath(QStringLiteral("nao/existe/grade.xlsx")); };
    EXPECT_FALSE(ExportarGridXLSX(g));
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Ocorreu um erro no momento de gerar o arquivo, verifique!\rErro: ")));
}

}  // namespace
