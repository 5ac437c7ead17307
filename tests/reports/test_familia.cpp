// The report form family on a real database: a test report over fixture customers, driven through
// its widgets (keys, messages with focus, look-ups), its bound filters, its work tables on two
// connections at once, the grid variant with its footers, the workbook read back, and the cash
// frame's station and shift lists.
#include "reports/declaracao.h"
#include "reports/formdeclarado.h"
#include "reports/grade.h"
#include "reports/paginapadrao.h"
#include "reports/planilha.h"
#include "reports/relatoriocaixa.h"
#include "reports/reportform.h"
#include "reports/servicos.h"

#include "platform/decimal.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "platform/pg/erro_banco.h"
#include "platform/pg/pgdireto.h"
#include "platform/report/saida.h"
#include "shell/estacao.h"
#include "support/disco_cheio.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QClipboard>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDriver>
#include <QSqlError>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include "support/leitura_zip.h"

#include <cstdio>
#include <functional>
#include <optional>

using namespace relatorios;
using namespace report;

namespace {

const QString kMalicioso = QStringLiteral("O'Brien; DROP TABLE x");

QSqlDatabase conexao(const QString& nome = QStringLiteral("familia"))
{
    if (QSqlDatabase::contains(nome)) return QSqlDatabase::database(nome);
    return qvrtest::openConnection(nome);
}

void preparar()
{
    static bool feito = false;
    if (feito) return;
    feito = true;
    QSqlDatabase db = conexao();
    funcoes::ExecuteSQL(QStringLiteral("CREATE TABLE x (a int)"), db);
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM clientes"), db);
    const QStringList nomes{QStringLiteral("Ana"), QStringLiteral("Bruno"), kMalicioso, QStringLiteral("Carla"), QStringLiteral("Davi")};
    for (int i = 0; i < nomes.size(); ++i)
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, nascimento) VALUES (:c, :n, :d)"),
                            {{":c", i + 1}, {":n", nomes[i]}, {":d", QDate(2026, 12, 1 + i)}}, db);
}

class Parametros : public ParametrosNFE {
public:
    QVariant campo(const QString& nome) const override
    {
        return nome == QLatin1String("emitente_nomefantasia") ? QVariant(QStringLiteral("Loja Teste")) : QVariant();
    }
};

class Pesquisa : public PesquisaDados {
public:
    std::optional<QVariantMap> Execute(const ConfigPesquisa& cfg) override
    {
        ultima = cfg;
        if (!escolha) return std::nullopt;
        return escolha;
    }
    std::optional<QVariantMap> escolha;
    ConfigPesquisa ultima;
};

// The test report: customers born in the period, optionally one code, a name filter composed from
// the whitelist, an order from a radio group; optionally gathered through a work table.
class RelatorioClientes : public ReportForm {
public:
    explicit RelatorioClientes(QSqlDatabase db, bool comTabela = false)
        : ReportForm(QStringLiteral("Relatório Clientes"), db), comTabela_(comTabela)
    {
        cliente = &adicionarCodigo(QStringLiteral("Cliente"), ConfigPesquisa{QStringLiteral("clientes"), QStringLiteral("nome"),
                                                                            QStringLiteral("codigo"), QStringLiteral("nome, codigo"),
                                                                            QStringLiteral("1 = 1"), QStringLiteral("Pesquisa De Clientes"),
                                                                            {QStringLiteral("Nome"), QStringLiteral("Código")}});
        ordem = &adicionarOpcoes(QStringLiteral("Ordem"), {{QStringLiteral("Nome"), QStringLiteral("N")}, {QStringLiteral("Código"), QStringLiteral("C")}});
        gerarNoExcel = adicionarMarca(QStringLiteral("Gerar no Excel"));
        de->setData(QDate(2026, 12, 1));
        ate->setData(QDate(2026, 12, 31));
    }
    FiltroCodigo* cliente;
    GrupoOpcoes* ordem;
    FiltroComposto composto{{{QStringLiteral("Nome"), QStringLiteral("c.nome")}, {QStringLiteral("Código"), QStringLiteral("c.codigo")}}};
    std::shared_ptr<VisaoDados> linhas;
    std::function<void()> antesDoRelatorio;
    bool tabelaExistiaDurante = false;
    QString sqlExecutado;

protected:
    void consultar() override
    {
        std::unique_ptr<TabelaTrabalho> tabela;
        if (comTabela_) {
            tabela = std::make_unique<TabelaTrabalho>(db(), QStringLiteral("TMP_CLIENTES_TESTE_1"), QStringLiteral("codigo INTEGER, nome VARCHAR(100), nascimento DATE"));
            MontadorConsulta ins;
            ins.add(QStringLiteral("INSERT INTO TMP_CLIENTES_TESTE_1 SELECT c.codigo, c.nome, c.nascimento FROM clientes c WHERE 1 = 1"));
            ins.add(QStringLiteral(" AND c.nascimento BETWEEN :pDe AND :pAte "));
            bindPeriodo(ins);
            QSqlQuery q(db());
            ins.abrir(q);
            tabelaExistiaDurante = funcoes::ValorSQL(QStringLiteral("SELECT to_regclass('pg_temp.tmp_clientes_teste_1') IS NOT NULL"), {}, db()).toBool();
            if (antesDoRelatorio) antesDoRelatorio();
        }
        MontadorConsulta m;
        m.add(QStringLiteral("SELECT c.codigo, c.nome, c.nascimento"));
        m.add(comTabela_ ? QStringLiteral("FROM TMP_CLIENTES_TESTE_1 c") : QStringLiteral("FROM clientes c"));
        m.add(QStringLiteral("WHERE c.nascimento BETWEEN :pDe AND :pAte"));
        bindPeriodo(m);
        if (auto c = cliente->valor()) m.filtro(QStringLiteral(" AND c.codigo = :wCOD "), QStringLiteral(":wCOD"), *c);
        composto.aplicar(m);
        m.add(ordem->valor() == QLatin1String("N") ? QStringLiteral("ORDER BY c.nome") : QStringLiteral("ORDER BY c.codigo"));
        sqlExecutado = m.sql();
        linhas = m.ler(db());
    }
    std::unique_ptr<Relatorio> relatorio() override
    {
        auto r = std::make_unique<Relatorio>();
        r->setDados(linhas);
        montarPaginaPadrao(*r, {{QStringLiteral("Código"), QStringLiteral("codigo"), 20, Alinhamento::Direita},
                                {QStringLiteral("Nome"), QStringLiteral("nome"), 100},
                                {QStringLiteral("Nascimento"), QStringLiteral("nascimento"), 30}});
        return r;
    }
    std::shared_ptr<VisaoDados> linhasPlanilha() override { return linhas; }
    QStringList rotulosPlanilha() const override { return {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Nascimento")}; }

private:
    bool comTabela_;
};

class Familia : public ::testing::Test {
protected:
    void SetUp() override
    {
        preparar();
        setParametrosNFE(&parametros);
        setPesquisaDados(&pesquisa);
    }
    void TearDown() override
    {
        setParametrosNFE(nullptr);
        setPesquisaDados(nullptr);
    }
    Parametros parametros;
    Pesquisa pesquisa;
    platform::ScriptedMessageBox caixas;
    HostSaidaRoteiro saida;
};

QStringList nomesDoDocumento(const Documento& d)
{
    QStringList r;
    for (const auto& p : d.paginas)
        for (const auto& it : p.itens)
            if (it.banda == QLatin1String("detalhe") && it.item == QLatin1String("col1")) r << it.texto;
    return r;
}

// The backend of a named connection, and its state as the server shows it (empty once it is gone).
int backendDe(const QString& conexao)
{
    return pgdireto::Executa(QSqlDatabase::database(conexao, false), QStringLiteral("SELECT pg_backend_pid()")).linhas.front().front()->toInt();
}

QString estadoDoBackend(int pid)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = :p"), {{QStringLiteral(":p"), pid}}, conexao())
        .toString();
}

// A backend whose client closed leaves on its own: waited for, a few seconds at most.
bool backendSaiu(int pid)
{
    for (int i = 0; i < 100; ++i) {
        if (!funcoes::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = :p"), {{QStringLiteral(":p"), pid}}, conexao())
                 .toInt())
            return true;
        QTest::qWait(50);
    }
    return false;
}

// The round trips fn makes on a named connection, from libpq's trace of it (one per Sync or simple Query).
template <typename Fn>
int viagensDe(const QString& conexao, Fn fn)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("rastro"));
    PGconn* conn = *static_cast<PGconn* const*>(QSqlDatabase::database(conexao, false).driver()->handle().constData());
    FILE* f = std::fopen(qPrintable(arquivo), "w");
    PQtrace(conn, f);
    PQsetTraceFlags(conn, PQTRACE_SUPPRESS_TIMESTAMPS);
    fn();
    PQuntrace(conn);
    std::fclose(f);
    QFile rastro(arquivo);
    rastro.open(QIODevice::ReadOnly);
    int n = 0;
    for (const QByteArray& l : rastro.readAll().split('\n'))
        if (l.startsWith("F\t") && (l.contains("\tSync") || l.contains("\tQuery\t"))) ++n;
    return n;
}

// A schema of its own with a table x of other rows: a search path that puts it first reads those.
void prepararCaminho(QSqlDatabase db)
{
    funcoes::ExecuteSQL(QStringLiteral("CREATE SCHEMA IF NOT EXISTS familia_caminho"), db);
    funcoes::ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS familia_caminho.x"), db);
    funcoes::ExecuteSQL(QStringLiteral("CREATE TABLE familia_caminho.x (a int)"), db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO familia_caminho.x VALUES (70), (80)"), db);
}

TEST_F(Familia, ConfirmarMontaOCabecalhoEOsParametros)
{
    RelatorioClientes f(conexao());
    f.confirmarClick();
    ASSERT_EQ(saida.visualizados.size(), 1u);
    const Documento& d = saida.visualizados[0];
    EXPECT_EQ(nomesDoDocumento(d), (QStringList{"Ana", "Bruno", "Carla", "Davi", kMalicioso}));
    const QStringList topo = d.paginas[0].textosDaBanda(QStringLiteral("cabecalho"));
    ASSERT_EQ(topo.size(), 4);
    EXPECT_EQ(topo[0], QStringLiteral("Loja Teste"));
    EXPECT_EQ(topo[1], QStringLiteral("Relatório Clientes"));
    EXPECT_EQ(topo[2], QStringLiteral("Período De 01/12/2026 Até 31/12/2026"));
    EXPECT_TRUE(topo[3].startsWith(QLatin1String("Impresso Em: ")));
    EXPECT_TRUE(saida.configuracoes.back().previewMaximizado);
    EXPECT_EQ(saida.configuracoes.back().tituloPreview, QStringLiteral("Visualização Da Impressão"));
    EXPECT_EQ(d.paginas[0].textosDaBanda(QStringLiteral("pagina")), QStringList{"1/1"});
    // a fixed title given as "Pcabecalho"
    f.tituloFixo = QStringLiteral("Título Fixo");
    f.confirmarClick();
    EXPECT_EQ(saida.visualizados.back().paginas[0].textosDaBanda(QStringLiteral("cabecalho"))[1], QStringLiteral("Título Fixo"));
}

TEST_F(Familia, PeriodoVazioAvisaEFocaOCampo)
{
    RelatorioClientes f(conexao());
    f.show();
    QApplication::setActiveWindow(&f);
    struct Caso { const char* de; const char* ate; const char* foco; };
    const Caso casos[] = {{"01/12/2026", "", "ate"}, {"", "31/12/2026", "de"}, {"  ", "  ", "de"}, {"31/02/2026", "01/12/2026", "de"}};
    for (const Caso& c : casos) {
        caixas.clear();
        f.de->setText(QString::fromLatin1(c.de));
        f.ate->setText(QString::fromLatin1(c.ate));
        f.confirmar->setFocus();
        f.confirmarClick();
        ASSERT_EQ(caixas.count(), 1) << c.de << "|" << c.ate;
        EXPECT_EQ(caixas.last().text, QStringLiteral("Período incorreto!"));
        EXPECT_EQ(caixas.last().kind, platform::MessageKind::Warning);
        EXPECT_EQ(f.focusWidget()->objectName().toStdString(), c.foco);
    }
    EXPECT_TRUE(saida.visualizados.empty());
    // a first date after the last gives an empty report, no message
    caixas.clear();
    f.de->setText(QStringLiteral("31/12/2026"));
    f.ate->setText(QStringLiteral("01/12/2026"));
    f.confirmarClick();
    EXPECT_EQ(caixas.count(), 0);
    ASSERT_EQ(saida.visualizados.size(), 1u);
    EXPECT_TRUE(nomesDoDocumento(saida.visualizados[0]).isEmpty());
    // a date typed without its bars counts and is shown with them when the field is left
    caixas.clear();
    f.de->setFocus();
    f.de->clear();
    QTest::keyClicks(f.de, QStringLiteral("01122026"));
    f.ate->setFocus();
    EXPECT_EQ(f.de->text(), QStringLiteral("01/12/2026"));
    f.ate->setText(QStringLiteral("31122026"));
    EXPECT_EQ(f.ate->data(), QDate(2026, 12, 31));
    f.confirmarClick();
    EXPECT_EQ(caixas.count(), 0);
    EXPECT_EQ(saida.visualizados.size(), 2u);
}

// A date typed over the date a box holds replaces it, wherever the cursor stands: the first box holds
// today with the cursor at its end as the window opens; the report runs on what was typed.
TEST_F(Familia, DataDigitadaSobreADataDaCaixa)
{
    RelatorioClientes f(conexao());
    f.show();
    QApplication::setActiveWindow(&f);
    struct Caso { int cursor; bool tab; };
    for (const Caso c : {Caso{10, false}, Caso{0, false}, Caso{4, false}, Caso{10, true}}) {
        f.de->setData(QDate(2026, 12, 30));
        f.ate->setData(QDate(2026, 12, 30));
        if (c.tab) {  // Tab into the box selects its text
            f.confirmar->setFocus();
            f.de->setFocus(Qt::TabFocusReason);
        } else {
            f.de->setFocus();
            f.de->setCursorPosition(c.cursor);
        }
        QTest::keyClicks(f.de, QStringLiteral("21122026"));
        f.ate->setFocus();
        EXPECT_EQ(f.de->text(), QStringLiteral("21/12/2026")) << c.cursor;
        EXPECT_EQ(f.de->data(), QDate(2026, 12, 21)) << c.cursor;
    }
    // a digit in a date being typed goes where the cursor is, and a selected part is typed over
    f.de->setFocus();
    f.de->clear();
    QTest::keyClicks(f.de, QStringLiteral("2112"));
    QTest::keyClicks(f.de, QStringLiteral("2026"));
    f.de->setSelection(0, 2);
    QTest::keyClicks(f.de, QStringLiteral("22"));
    EXPECT_EQ(f.de->text(), QStringLiteral("22122026"));
    caixas.clear();
    f.confirmarClick();
    EXPECT_EQ(caixas.count(), 0);
    EXPECT_EQ(f.de->data(), QDate(2026, 12, 22));
}

TEST_F(Familia, CodigoSoDigitosPesquisaENome)
{
    RelatorioClientes f(conexao());
    f.show();
    QApplication::setActiveWindow(&f);
    CampoCodigo* cod = f.cliente->codigo;
    cod->setFocus();
    EXPECT_EQ(f.status->currentMessage(), QStringLiteral("Tecle [F6] Para Pesquisar"));
    QTest::keyClicks(cod, QStringLiteral("a1b;2'"));
    EXPECT_EQ(cod->text(), QStringLiteral("12"));
    cod->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("3x'4"));
    QTest::keyClick(cod, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cod->text(), QStringLiteral("34"));
    QTest::keyClicks(cod, QStringLiteral("1234567890"));
    EXPECT_EQ(cod->text().size(), 9);

    // a code no row has
    cod->setText(QStringLiteral("999"));
    emit cod->editingFinished();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    EXPECT_TRUE(cod->text().isEmpty());
    EXPECT_EQ(f.cliente->nome->text(), QStringLiteral("TODOS"));
    EXPECT_EQ(f.focusWidget(), cod);
    // a code that exists
    cod->setText(QStringLiteral("2"));
    emit cod->editingFinished();
    EXPECT_EQ(f.cliente->nome->text(), QStringLiteral("Bruno"));
    cod->clear();
    emit cod->editingFinished();
    EXPECT_EQ(f.cliente->nome->text(), QStringLiteral("TODOS"));

    // F6: the look-up; a pick fills code and name and moves to Confirmar
    cod->setFocus();
    pesquisa.escolha = QVariantMap{{QStringLiteral("codigo"), 4}, {QStringLiteral("nome"), QStringLiteral("Carla")}};
    QTest::keyClick(cod, Qt::Key_F6);
    EXPECT_EQ(pesquisa.ultima.tabela, QStringLiteral("clientes"));
    EXPECT_EQ(pesquisa.ultima.titulo, QStringLiteral("Pesquisa De Clientes"));
    EXPECT_EQ(cod->text(), QStringLiteral("4"));
    EXPECT_EQ(f.cliente->nome->text(), QStringLiteral("Carla"));
    EXPECT_EQ(f.focusWidget(), f.confirmar);
    // cancelled: nothing changes
    pesquisa.escolha.reset();
    emit cod->pesquisar();
    EXPECT_EQ(cod->text(), QStringLiteral("4"));
    f.confirmarClick();
    EXPECT_EQ(nomesDoDocumento(saida.visualizados.back()), QStringList{"Carla"});
}

TEST_F(Familia, EscFechaEnterPassaAoProximo)
{
    QPointer<RelatorioClientes> var;
    RelatorioClientes* f = AbrirForm(var, QStringLiteral("&Clientes"), conexao());
    QApplication::setActiveWindow(f);
    f->de->setFocus();
    QTest::keyClick(f->de, Qt::Key_Return);
    EXPECT_EQ(f->focusWidget(), f->ate);
    EXPECT_TRUE(saida.visualizados.empty());  // Enter never confirms
    f->de->setText(QStringLiteral("05/12/2026"));
    EXPECT_EQ(AbrirForm(var, QStringLiteral("&Clientes"), conexao()), f);  // the same window, filters as left
    EXPECT_EQ(f->de->text(), QStringLiteral("05/12/2026"));
    QTest::keyClick(f->ate, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(var.isNull());
    RelatorioClientes* novo = AbrirForm(var, QStringLiteral("&Clientes"), conexao());
    EXPECT_EQ(novo->de->text(), QStringLiteral("01/12/2026"));  // the defaults again
    novo->cancelar->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(var.isNull());
}

TEST_F(Familia, AspasEPontoEVirgulaSaoProcuradosLiteralmente)
{
    RelatorioClientes f(conexao());
    f.composto.adicionar(QStringLiteral("Nome"), Operador::Igual, kMalicioso);
    f.confirmarClick();
    EXPECT_EQ(nomesDoDocumento(saida.visualizados.back()), QStringList{kMalicioso});
    EXPECT_FALSE(f.sqlExecutado.contains(QLatin1String("O'Brien")));
    RelatorioClientes g(conexao());
    g.composto.adicionar(QStringLiteral("Nome"), Operador::Contem, QStringLiteral("n; DROP"));
    g.confirmarClick();
    EXPECT_EQ(nomesDoDocumento(saida.visualizados.back()), QStringList{kMalicioso});
    RelatorioClientes h(conexao());
    h.composto.adicionar(QStringLiteral("Nome"), Operador::ComecaCom, QStringLiteral("%"));
    h.confirmarClick();
    EXPECT_TRUE(nomesDoDocumento(saida.visualizados.back()).isEmpty());
    EXPECT_THROW(h.composto.adicionar(QStringLiteral("nome; DROP TABLE x"), Operador::Igual, 1), std::invalid_argument);
    // the code edit cannot carry it at all
    QTest::keyClicks(h.cliente->codigo, kMalicioso);
    EXPECT_TRUE(h.cliente->codigo->text().isEmpty());
    EXPECT_TRUE(funcoes::TabelaExiste(QStringLiteral("x"), conexao()));
}

TEST_F(Familia, TabelaDeTrabalhoDeDuasEstacoesAoMesmoTempo)
{
    // two stations: two connections, the same report, the same table name
    QSqlDatabase a = conexao(QStringLiteral("estacao_a"));
    QSqlDatabase b = conexao(QStringLiteral("estacao_b"));
    RelatorioClientes fa(a, true), fb(b, true);
    fb.de->setData(QDate(2026, 12, 4));
    bool rodouB = false;
    fa.antesDoRelatorio = [&] {
        // while A holds its table, B runs in full
        fb.confirmarClick();
        rodouB = true;
    };
    fa.confirmarClick();
    ASSERT_TRUE(rodouB);
    EXPECT_TRUE(fa.tabelaExistiaDurante);
    EXPECT_TRUE(fb.tabelaExistiaDurante);
    ASSERT_EQ(saida.visualizados.size(), 2u);
    EXPECT_EQ(nomesDoDocumento(saida.visualizados[0]), (QStringList{"Carla", "Davi"}));  // B finished first
    EXPECT_EQ(nomesDoDocumento(saida.visualizados[1]).size(), 5);
    for (QSqlDatabase db : {a, b})
        EXPECT_FALSE(funcoes::ValorSQL(QStringLiteral("SELECT to_regclass('pg_temp.tmp_clientes_teste_1') IS NOT NULL"), {}, db).toBool());
    EXPECT_FALSE(funcoes::TabelaExiste(QStringLiteral("TMP_CLIENTES_TESTE_1"), a));
}

TEST_F(Familia, LinhasEmLotesIguaisAsLidasDeUmaVez)
{
    QSqlDatabase db = conexao();
    const QStringList conexoesAntes = QSqlDatabase::connectionNames();
    // every kind a layout prints, nulls among them, a value bound with a quote in it
    MontadorConsulta m;
    m.add(QStringLiteral("SELECT g AS numero, g::bigint * 1000000 AS grande, (g / 7.0)::numeric(15,4) AS valor,"));
    m.add(QStringLiteral(" (DATE '2026-01-01' + g) AS dia, (TIMESTAMP '2026-01-01 10:30:00' + g * INTERVAL '1 minute') AS quando,"));
    m.add(QStringLiteral(" (g % 2 = 0) AS par, CASE WHEN g % 5 = 0 THEN NULL ELSE :wNOME || g END AS nome,"));
    m.add(QStringLiteral(" CASE WHEN g % 3 = 0 THEN NULL ELSE g * 1.5 END::numeric(15,2) AS talvez, (g / 3.0)::float8 AS real,"));
    m.add(QStringLiteral(" (-g / 3.0) AS longo, (g % 4 - 2)::smallint AS curto"));
    m.add(QStringLiteral("FROM generate_series(1, 3500) g WHERE DATE '2026-01-01' + g >= :pDe ORDER BY g DESC"));
    m.bind(QStringLiteral(":wNOME"), kMalicioso);
    m.bind(QStringLiteral(":pDe"), QDate(2026, 1, 2));
    const auto inteira = m.ler(db);
    ASSERT_EQ(inteira->quantidade(), 3500);
    {
        const auto lotes = m.lerEmLotes(db, 1000);
        ASSERT_TRUE(lotes->emLotes());
        EXPECT_EQ(lotes->campos(), inteira->campos());
        // the form's connection is free to write while the rows are read
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO x VALUES (1)"), db);
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size() + 1);
        for (int i = 0; lotes->disponivel(i); ++i)
            for (int c = 0; c < inteira->campos().size(); ++c) {
                const QVariant a = lotes->linha(i)[c], b = inteira->linha(i)[c];
                ASSERT_EQ(a.typeId(), b.typeId()) << i << " " << inteira->campos()[c].toStdString();
                ASSERT_EQ(a.isNull(), b.isNull()) << i << " " << inteira->campos()[c].toStdString();
                ASSERT_EQ(a.toString(), b.toString()) << i << " " << inteira->campos()[c].toStdString();
            }
        EXPECT_EQ(lotes->quantidade(), 3500);
        EXPECT_EQ(lotes->valor(1, QStringLiteral("nome")).toString(), kMalicioso + QStringLiteral("3499"));
        EXPECT_EQ(lotes->valor(4, QStringLiteral("talvez")).value<Decimal>(), Decimal::fromString(QStringLiteral("5244")));
        // read again from the start: the rows of the statement's moment
        const auto tabela = MontadorConsulta().add(QStringLiteral("SELECT a FROM x ORDER BY a")).lerEmLotes(db, 2);
        const int antes = tabela->quantidade();
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO x VALUES (2), (3), (4)"), db);
        EXPECT_EQ(tabela->valor(0, QStringLiteral("a")).toInt(), 1);
        EXPECT_EQ(tabela->quantidade(), antes);
        EXPECT_FALSE(tabela->disponivel(antes));
        // let go once printed: its connection closed; read later, the statement runs again
        const int abertas = int(QSqlDatabase::connectionNames().size());
        tabela->liberar();
        EXPECT_EQ(int(QSqlDatabase::connectionNames().size()), abertas - 1);
        EXPECT_EQ(tabela->quantidade(), antes + 3);
        EXPECT_EQ(tabela->valor(antes + 2, QStringLiteral("a")).toInt(), 4);
        EXPECT_EQ(int(QSqlDatabase::connectionNames().size()), abertas);
        // an empty result is an empty view with its columns
        const auto vazia = MontadorConsulta().add(QStringLiteral("SELECT a FROM x WHERE a < 0")).lerEmLotes(db);
        EXPECT_TRUE(vazia->vazia());
        EXPECT_EQ(vazia->campos(), QStringList{QStringLiteral("a")});
    }
    // the streams' connections closed with their views
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size());
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM x"), db);
    // a statement the server refuses raises its error and leaves no connection behind
    EXPECT_THROW(MontadorConsulta().add(QStringLiteral("SELECT nada FROM x")).lerEmLotes(db), EDatabaseError);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size());

    // through a kept connection (a form's): logged in once; each read in a transaction of its own
    // that ends when its rows are let go, the connection staying, idle on the server
    {
        const auto mantida = std::make_shared<ConexaoLeitura>(db);
        ASSERT_FALSE(mantida->nome().isEmpty());
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size() + 1);
        const int pid = backendDe(mantida->nome());
        EXPECT_EQ(estadoDoBackend(pid), QStringLiteral("idle"));
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO x VALUES (1), (2)"), db);
        MontadorConsulta tabela;
        tabela.add(QStringLiteral("SELECT a FROM x ORDER BY a"));
        const auto v = tabela.lerEmLotes(mantida, 2);
        // every row in hand: the transaction already ended in the trip that brought them
        EXPECT_EQ(estadoDoBackend(pid), QStringLiteral("idle"));
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size() + 1);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO x VALUES (3)"), db);
        EXPECT_EQ(v->quantidade(), 2);  // the read's snapshot
        v->liberar();
        EXPECT_EQ(estadoDoBackend(pid), QStringLiteral("idle"));
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size() + 1);
        // read again: a new transaction on the same backend, with the rows committed since
        EXPECT_EQ(v->quantidade(), 3);
        EXPECT_EQ(backendDe(mantida->nome()), pid);
        // a second read while the first holds it: on a connection of its own, closed with it
        const auto outra = tabela.lerEmLotes(mantida, 2);
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size() + 2);
        EXPECT_EQ(outra->quantidade(), 3);
        outra->liberar();
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size() + 1);
        v->liberar();
        // a statement the server refuses: its error, the transaction ended, the connection kept
        EXPECT_THROW(MontadorConsulta().add(QStringLiteral("SELECT nada FROM x")).lerEmLotes(mantida), EDatabaseError);
        EXPECT_EQ(estadoDoBackend(pid), QStringLiteral("idle"));
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size() + 1);
        // its backend ended by the server between two reads: logged in again, once, unseen
        ASSERT_TRUE(funcoes::ValorSQL(QStringLiteral("SELECT pg_terminate_backend(:p, 5000)"), {{QStringLiteral(":p"), pid}}, db).toBool());
        const auto depois = tabela.lerEmLotes(mantida, 2);
        EXPECT_EQ(depois->quantidade(), 3);
        EXPECT_EQ(depois->valor(2, QStringLiteral("a")).toInt(), 3);
        const int novo = backendDe(mantida->nome());
        EXPECT_NE(novo, pid);
        depois->liberar();
        EXPECT_EQ(estadoDoBackend(novo), QStringLiteral("idle"));
        // closed: gone here and on the server
        mantida->fechar();
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size());
        EXPECT_TRUE(backendSaiu(novo));
    }
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size());
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM x"), db);
}

// A declared report over x, printed through a cursor (no hook, no grid).
Declaracao declaracaoLeitura()
{
    Declaracao d;
    d.classe = QStringLiteral("TTesteLeitura");
    d.caption = QStringLiteral("Teste Leitura");
    d.periodo.tem = false;
    VarianteDecl v;
    v.consultas = {ConsultaDecl{QStringLiteral("linhas"), QStringLiteral("SELECT a FROM x WHERE :pHoje > DATE '2000-01-01' ORDER BY a")}};
    v.colunas = {ColunaRelatorio(QStringLiteral("A"), QStringLiteral("a"), 20)};
    d.variantes = {v};
    return d;
}

TEST_F(Familia, FormMantemAConexaoDeLeituraEntreConfirmares)
{
    QSqlDatabase db = conexao();
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM x"), db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO x VALUES (1), (2), (3)"), db);
    prepararCaminho(db);
    const QStringList conexoesAntes = QSqlDatabase::connectionNames();
    const auto detalhe = [this] { return saida.visualizados.back().paginas.at(0).textosDaBanda(QStringLiteral("detalhe")); };
    const Declaracao d = declaracaoLeitura();
    ASSERT_TRUE(leEmLotes(d));
    auto form = std::make_unique<FormDeclarado>(d, db);
    // opened with the form: its log-in is not the Confirmar's
    const std::shared_ptr<ConexaoLeitura> leitura = form->conexaoLeitura();
    ASSERT_TRUE(leitura);
    const QString nome = leitura->nome();
    ASSERT_FALSE(nome.isEmpty());
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size() + 1);
    // the statement planned there as the form opened (its values bound), not run
    const QString ultima = funcoes::ValorSQL(QStringLiteral("SELECT query FROM pg_stat_activity WHERE backend_type = 'client backend' "
                                                            "AND datname = current_database() AND pid <> pg_backend_pid() "
                                                            "AND query LIKE '%FROM x WHERE%'"),
                                             {}, db)
                               .toString();
    EXPECT_TRUE(ultima.startsWith(QLatin1String("EXPLAIN SELECT a FROM x"))) << ultima.toStdString();
    {
        // opened with values its checks refuse (a required filter empty): nothing planned with them
        Declaracao exigente = declaracaoLeitura();
        FiltroDecl obrigatorio = filtroTexto(QStringLiteral("nome"), QStringLiteral("Nome ?"));
        obrigatorio.mensagemVazio = QStringLiteral("Informe o nome!");
        exigente.filtros = {obrigatorio};
        FormDeclarado recusado(exigente, db);
        ASSERT_TRUE(recusado.conexaoLeitura());
        // the first form's backend alone has planned it
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE backend_type = 'client backend' "
                                                   "AND datname = current_database() AND query LIKE 'EXPLAIN SELECT a FROM x%'"),
                                    {}, db)
                      .toInt(),
                  1);
    }
    const int pid = backendDe(nome);
    // each Confirmar: one trip for the transaction, the statement, its rows and the commit; after it
    // no transaction is left open on the server
    EXPECT_EQ(viagensDe(nome, [&] { form->confirmarClick(); }), 1);
    EXPECT_EQ(detalhe(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(estadoDoBackend(pid), QStringLiteral("idle"));
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size() + 1);
    // a second Confirmar: the rows committed in between, on the same backend
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO x VALUES (4)"), db);
    form->confirmarClick();
    EXPECT_EQ(detalhe(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(backendDe(nome), pid);
    EXPECT_EQ(estadoDoBackend(pid), QStringLiteral("idle"));
    // a form opened while its connection is on another search path reads there (set as its
    // connection logs in, with the plan); the first form keeps the path it opened with
    {
        funcoes::ExecuteSQL(QStringLiteral("SET search_path TO familia_caminho, public"), db);
        FormDeclarado outro(d, db);
        funcoes::ExecuteSQL(QStringLiteral("SET search_path TO public"), db);
        ASSERT_TRUE(outro.conexaoLeitura());
        EXPECT_EQ(viagensDe(outro.conexaoLeitura()->nome(), [&] { outro.confirmarClick(); }), 1);
        EXPECT_EQ(detalhe(), (QStringList{"70", "80"}));
        form->confirmarClick();
        EXPECT_EQ(detalhe(), (QStringList{"1", "2", "3", "4"}));
    }
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size() + 1);
    // its backend ended by the server between two Confirmars: the next one logs in again, unseen
    ASSERT_TRUE(funcoes::ValorSQL(QStringLiteral("SELECT pg_terminate_backend(:p, 5000)"), {{QStringLiteral(":p"), pid}}, db).toBool());
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO x VALUES (5)"), db);
    const size_t vistos = saida.visualizados.size();
    form->confirmarClick();
    EXPECT_EQ(caixas.count(), 0);
    ASSERT_EQ(saida.visualizados.size(), vistos + 1);
    EXPECT_EQ(detalhe(), (QStringList{"1", "2", "3", "4", "5"}));
    const int novo = backendDe(nome);
    EXPECT_NE(novo, pid);
    EXPECT_EQ(estadoDoBackend(novo), QStringLiteral("idle"));
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size() + 1);
    // closed: the connection gone, here and on the server
    form->close();
    EXPECT_FALSE(QSqlDatabase::connectionNames().contains(nome));
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size());
    EXPECT_TRUE(backendSaiu(novo));
    // shown again, a Confirmar logs in once more; freed, the form takes it along
    form->confirmarClick();
    EXPECT_EQ(detalhe(), (QStringList{"1", "2", "3", "4", "5"}));
    ASSERT_TRUE(QSqlDatabase::connectionNames().contains(nome));
    const int terceiro = backendDe(nome);
    EXPECT_EQ(estadoDoBackend(terceiro), QStringLiteral("idle"));
    form.reset();
    EXPECT_EQ(QSqlDatabase::connectionNames(), conexoesAntes);
    EXPECT_TRUE(backendSaiu(terceiro));
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM x"), db);
}

// A declaration whose second statement runs beside the first: each says its backend and snapshot.
Declaracao declaracaoAoLado(const QString& lado)
{
    Declaracao d;
    d.classe = QStringLiteral("TTesteAoLado");
    VarianteDecl v;
    const QString quem = QStringLiteral("SELECT pg_backend_pid() AS pid, CAST(pg_current_snapshot() AS TEXT) AS foto, ");
    v.consultas = {ConsultaDecl{QStringLiteral("linhas"), quem + QStringLiteral("COUNT(*) AS n FROM x")},
                   ConsultaDecl{QStringLiteral("soma"), quem + lado, true}};
    d.variantes = {v};
    // once the statements are read: a row written meanwhile by another connection is not among what
    // the run's connection reads
    d.depoisConsultar = [](Execucao& e, QSqlDatabase db) {
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO x VALUES (100)"), conexao(QStringLiteral("familia_outra")));
        e.parametros[QStringLiteral("n")] = funcoes::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM x"), {}, db).toString();
        e.parametros[QStringLiteral("foto")] = funcoes::ValorSQL(QStringLiteral("SELECT CAST(pg_current_snapshot() AS TEXT)"), {}, db).toString();
    };
    return d;
}

TEST_F(Familia, ConsultaAoLadoNaMesmaLeituraDasOutras)
{
    QSqlDatabase db = conexao();
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM x"), db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO x VALUES (1), (2), (3)"), db);
    (void)conexao(QStringLiteral("familia_outra"));
    const QStringList conexoesAntes = QSqlDatabase::connectionNames();
    const Declaracao d = declaracaoAoLado(QStringLiteral("SUM(a) AS soma, COUNT(*) AS n FROM x"));
    const Execucao e = executarDeclaracao(d, db, ValoresFiltros{});
    ASSERT_EQ(e.dados.size(), 2u);
    const report::VisaoDados &linhas = *e.dados[0], &soma = *e.dados[1];
    ASSERT_EQ(soma.quantidade(), 1);
    // beside: on another backend, in the very snapshot of the run's connection (the hook's too)
    EXPECT_NE(soma.valor(0, QStringLiteral("pid")).toInt(), linhas.valor(0, QStringLiteral("pid")).toInt());
    EXPECT_EQ(soma.valor(0, QStringLiteral("pid")).typeId(), linhas.valor(0, QStringLiteral("pid")).typeId());
    EXPECT_EQ(soma.valor(0, QStringLiteral("foto")).toString(), linhas.valor(0, QStringLiteral("foto")).toString());
    EXPECT_EQ(e.parametros.value(QStringLiteral("foto")), linhas.valor(0, QStringLiteral("foto")).toString());
    // the values as the run's connection reads them (a sum stays exact)
    EXPECT_EQ(soma.valor(0, QStringLiteral("soma")).toString(), QStringLiteral("6"));
    EXPECT_EQ(soma.valor(0, QStringLiteral("n")).toLongLong(), linhas.valor(0, QStringLiteral("n")).toLongLong());
    EXPECT_EQ(e.parametros.value(QStringLiteral("n")), QStringLiteral("3"));
    // after the run: no transaction left open, no connection of its own left behind
    EXPECT_TRUE(pgdireto::ForaDeTransacao(db));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM x"), {}, db).toInt(), 4);
    EXPECT_EQ(QSqlDatabase::connectionNames(), conexoesAntes);

    // inside the caller's transaction: read there, in its turn, and the transaction stays the caller's
    ASSERT_TRUE(db.transaction());
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO x VALUES (5)"), db);
    const Execucao dentro = executarDeclaracao(d, db, ValoresFiltros{});
    EXPECT_EQ(dentro.dados[1]->valor(0, QStringLiteral("pid")).toInt(), dentro.dados[0]->valor(0, QStringLiteral("pid")).toInt());
    EXPECT_EQ(dentro.dados[1]->valor(0, QStringLiteral("soma")).toString(), QStringLiteral("111"));
    EXPECT_FALSE(pgdireto::ForaDeTransacao(db));
    ASSERT_TRUE(db.rollback());
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM x WHERE a = 5"), {}, db).toInt(), 0);

    // a statement the server refuses, beside or on the run's connection: its error, and the run's
    // transaction and connections gone
    EXPECT_THROW(executarDeclaracao(declaracaoAoLado(QStringLiteral("SUM(nada) FROM x")), db, ValoresFiltros{}), EDatabaseError);
    EXPECT_TRUE(pgdireto::ForaDeTransacao(db));
    EXPECT_EQ(QSqlDatabase::connectionNames(), conexoesAntes);
    Declaracao falha = declaracaoAoLado(QStringLiteral("SUM(a) AS soma FROM x, pg_sleep(0.2)"));
    falha.variantes.front().consultas.front().sql = QStringLiteral("SELECT nada FROM x");
    EXPECT_THROW(executarDeclaracao(falha, db, ValoresFiltros{}), EDatabaseError);
    EXPECT_TRUE(pgdireto::ForaDeTransacao(db));
    EXPECT_EQ(QSqlDatabase::connectionNames(), conexoesAntes);

    // the run's connection on another search path: the copies read there too (it is set in their
    // one set-up trip with the transaction and the snapshot)
    prepararCaminho(db);
    funcoes::ExecuteSQL(QStringLiteral("SET search_path TO familia_caminho, public"), db);
    Execucao caminho;
    EXPECT_NO_THROW(caminho = executarDeclaracao(d, db, ValoresFiltros{}));
    funcoes::ExecuteSQL(QStringLiteral("SET search_path TO public"), db);
    ASSERT_EQ(caminho.dados.size(), 2u);
    EXPECT_EQ(caminho.dados[0]->valor(0, QStringLiteral("n")).toLongLong(), 2);
    EXPECT_EQ(caminho.dados[1]->valor(0, QStringLiteral("soma")).toString(), QStringLiteral("150"));
    EXPECT_EQ(caminho.dados[1]->valor(0, QStringLiteral("foto")).toString(), caminho.dados[0]->valor(0, QStringLiteral("foto")).toString());
    EXPECT_TRUE(pgdireto::ForaDeTransacao(db));
    EXPECT_EQ(QSqlDatabase::connectionNames(), conexoesAntes);
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM x"), db);
}

// What each pass over the rows asks of the server: the statement runs once, whatever the number of
// passes, batches and where a pass went back to the first row.
TEST_F(Familia, LeituraEmLotesRodaAConsultaUmaVezParaTodasAsPassadas)
{
    QSqlDatabase db = conexao();
    struct Caso {
        int linhas, porLote;
    };
    // an empty result, one that fits a batch, exactly a batch, a few batches, a result past the
    // megabyte kept in memory (the rest of it in a file)
    const std::vector<Caso> casos{{0, 10}, {3, 1000}, {1000, 1000}, {5, 2}, {4, 2}, {60000, 2500}};
    int rodadas = 0;
    pgdireto::ObservarInstrucoes([&](const QString& sql, const std::vector<pgdireto::Valor>&, bool) {
        if (sql.contains(QStringLiteral("generate_series"))) ++rodadas;
    });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linhas);
        SCOPED_TRACE(c.porLote);
        rodadas = 0;
        MontadorConsulta m;
        m.add(QStringLiteral("SELECT g, repeat('x', 20) || g AS texto FROM generate_series(1, :wN) g ORDER BY g")).bind(QStringLiteral(":wN"), c.linhas);
        const auto v = m.lerEmLotes(db, c.porLote);
        // the first pass stops half-way and goes back to the first row
        for (int i = 0; i < c.linhas / 2; ++i) ASSERT_TRUE(v->disponivel(i));
        for (int passada = 0; passada < 3; ++passada) {
            int n = 0;
            for (; v->disponivel(n); ++n) ASSERT_EQ(v->valor(n, QStringLiteral("g")).toInt(), n + 1) << passada;
            EXPECT_EQ(n, c.linhas);
            EXPECT_EQ(v->quantidade(), c.linhas);
            EXPECT_EQ(v->valor(c.linhas - 1, QStringLiteral("texto")).toString(), c.linhas ? QString(20, u'x') + QString::number(c.linhas) : QString());
        }
        EXPECT_EQ(rodadas, 1);
    }
    pgdireto::ObservarInstrucoes({});
}

// Rows past the megabyte kept in memory that the temporary folder cannot take (the disk takes only
// some of them, here the file-size limit): told in Portuguese naming the folder and what to check.
TEST_F(Familia, LinhasQueAPastaTemporariaNaoComportaSaoDitas)
{
    QSqlDatabase db = conexao();
    MontadorConsulta m;
    m.add(QStringLiteral("SELECT g, repeat('x', 40) || g AS texto FROM generate_series(1, 80000) g ORDER BY g"));
    const auto v = m.lerEmLotes(db, 5000);
    QString erro;
    try {
        qvrtest::DiscoCheio cheio(256 << 10);
        for (int n = 0; v->disponivel(n); ++n) {
        }
        ADD_FAILURE() << "lidas todas";
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar as linhas do relatório na pasta temporária %1. Verifique se há "
                                   "permissão de gravação nela e espaço livre no disco.")
                        .arg(QDir::tempPath()));
}

// A report over more rows than a batch reads them all, in order, with its values bound; one left
// half-way stops its statement on the server, and the connection reads the next report at once.
TEST_F(Familia, LeituraLongaCompletaEmOrdemEAbandonadaLiberaAConexao)
{
    QSqlDatabase db = conexao();
    const QStringList conexoesAntes = QSqlDatabase::connectionNames();
    constexpr int kLinhas = 100000;
    MontadorConsulta m;
    // some 30 MB: more than the socket's buffers hold, so the server is still sending when a read is left
    m.add(QStringLiteral("SELECT g, repeat(:wNOME, 10) || g AS nome, (DATE '2026-01-01' + (g % 365)) AS dia, (g / 100.0)::numeric(15,2) AS valor"));
    m.add(QStringLiteral("FROM generate_series(1, :wN) g WHERE DATE '2026-01-01' + (g % 365) >= :pDe ORDER BY g DESC"));
    m.bind(QStringLiteral(":wNOME"), kMalicioso).bind(QStringLiteral(":wN"), kLinhas).bind(QStringLiteral(":pDe"), QDate(2026, 1, 2));
    const auto mantida = std::make_shared<ConexaoLeitura>(db);
    const int pid = backendDe(mantida->nome());
    // the backend still running the statement, 0 when none
    const auto lendo = [&] {
        return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(MAX(pid), 0) FROM pg_stat_activity WHERE state <> 'idle' "
                                                "AND datname = current_database() AND query LIKE '%generate_series(1, $%' "
                                                "AND pid <> pg_backend_pid()"),
                                 {}, db)
            .toInt();
    };
    {
        const auto v = m.lerEmLotes(mantida, 1000);
        int n = 0, esperado = kLinhas;
        for (; v->disponivel(n); ++n, --esperado) {
            // g % 365 = 0 falls before the date
            if (esperado % 365 == 0) --esperado;
            ASSERT_EQ(v->valor(n, QStringLiteral("g")).toInt(), esperado) << n;
        }
        EXPECT_EQ(n, kLinhas - kLinhas / 365);
        EXPECT_EQ(v->valor(0, QStringLiteral("nome")).toString(), kMalicioso.repeated(10) + QString::number(kLinhas));
        EXPECT_EQ(v->valor(0, QStringLiteral("valor")).value<Decimal>(), Decimal::fromString(QStringLiteral("1000.00")));
        EXPECT_EQ(v->valor(1, QStringLiteral("dia")).toDate(), QDate(2026, 1, 1).addDays((kLinhas - 1) % 365));
        EXPECT_EQ(estadoDoBackend(pid), QStringLiteral("idle"));
        EXPECT_EQ(lendo(), 0);
        v->liberar();
    }
    for (const bool naMantida : {true, false}) {
        SCOPED_TRACE(naMantida);
        const auto v = naMantida ? m.lerEmLotes(mantida, 1000) : m.lerEmLotes(db, 1000);
        for (int i = 0; i < 2500; ++i) ASSERT_TRUE(v->disponivel(i));
        const int backend = lendo();
        ASSERT_NE(backend, 0);
        EXPECT_EQ(backend == pid, naMantida);
        v->liberar();
        if (naMantida) {
            // stopped, its transaction gone: the same backend reads the next report whole
            EXPECT_EQ(estadoDoBackend(pid), QStringLiteral("idle"));
            const auto depois = MontadorConsulta().add(QStringLiteral("SELECT g FROM generate_series(1, 3) g")).lerEmLotes(mantida, 2);
            EXPECT_EQ(depois->quantidade(), 3);
            EXPECT_EQ(backendDe(mantida->nome()), pid);
            depois->liberar();
        } else {
            // its own connection closed with it, and its backend leaves
            EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexoesAntes.size() + 1);
            EXPECT_TRUE(backendSaiu(backend));
        }
        EXPECT_EQ(lendo(), 0);
    }
    // the form closed while a read is half-way: the rest of it raises, nothing else breaks
    {
        const auto v = m.lerEmLotes(mantida, 1000);
        for (int i = 0; i < 2500; ++i) ASSERT_TRUE(v->disponivel(i));
        mantida->fechar();
        EXPECT_THROW(v->quantidade(), EDatabaseError);
        v->liberar();
        EXPECT_TRUE(backendSaiu(pid));
        // read again from the start: on the form's connection logged in again
        EXPECT_EQ(v->valor(0, QStringLiteral("g")).toInt(), kLinhas);
        EXPECT_FALSE(mantida->nome().isEmpty());
        v->liberar();
    }
    // its backend ended by the server half-way: the rest raises the loss, the next read logs in again
    {
        const auto v = m.lerEmLotes(mantida, 1000);
        for (int i = 0; i < 2500; ++i) ASSERT_TRUE(v->disponivel(i));
        const int caido = lendo();
        ASSERT_NE(caido, 0);
        ASSERT_TRUE(funcoes::ValorSQL(QStringLiteral("SELECT pg_terminate_backend(:p, 5000)"), {{QStringLiteral(":p"), caido}}, db).toBool());
        EXPECT_THROW(v->quantidade(), EDatabaseError);
        v->liberar();
        EXPECT_EQ(v->valor(1, QStringLiteral("g")).toInt(), kLinhas - 1);
        v->liberar();
        EXPECT_NE(backendDe(mantida->nome()), caido);
        EXPECT_EQ(lendo(), 0);
    }
    mantida->fechar();
    EXPECT_EQ(QSqlDatabase::connectionNames(), conexoesAntes);
}

TEST_F(Familia, FalhaNaoDeixaTabela)
{
    QSqlDatabase db = conexao(QStringLiteral("falha"));
    RelatorioClientes f(db, true);
    f.antesDoRelatorio = [] { throw EDatabaseError(QStringLiteral("falha forçada")); };
    EXPECT_THROW(f.confirmarClick(), EDatabaseError);
    EXPECT_TRUE(f.tabelaExistiaDurante);
    EXPECT_FALSE(funcoes::ValorSQL(QStringLiteral("SELECT to_regclass('pg_temp.tmp_clientes_teste_1') IS NOT NULL"), {}, db).toBool());
    EXPECT_EQ(f.confirmar->text(), QStringLiteral("&Confirmar"));

    // a report that waits and catches: the message, then Confirmar back as it was
    f.aguardar = true;
    f.mostraErroAoGerar = true;
    QString durante;
    f.antesDoRelatorio = [&] {
        durante = f.confirmar->text() + (f.confirmar->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"));
        throw EDatabaseError(QStringLiteral("falha forçada"));
    };
    f.confirmarClick();
    EXPECT_EQ(durante, QStringLiteral("Aguarde...-"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Ocorreu um erro no momento de gerar o relatório.\rErro: falha forçada"));
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Error);
    EXPECT_EQ(f.confirmar->text(), QStringLiteral("Confirmar"));
    EXPECT_TRUE(f.confirmar->isEnabled());
    EXPECT_FALSE(funcoes::ValorSQL(QStringLiteral("SELECT to_regclass('pg_temp.tmp_clientes_teste_1') IS NOT NULL"), {}, db).toBool());
}

class AreaTeste : public Area {
public:
    QString salvarComo(const QString&, const QString&, const QString& filtro) override { ultimoFiltro = filtro; return arquivo; }
    void abrir(const QString& a) override { abertos << a; }
    QString arquivo, ultimoFiltro;
    QStringList abertos;
};

using qvrtest::lerDoZip;

TEST_F(Familia, GerarNoExcelGravaAPlanilhaEAbre)
{
    QTemporaryDir dir;
    AreaTeste area;
    area.arquivo = dir.filePath(QStringLiteral("clientes"));
    setAreaTrabalho(&area);
    RelatorioClientes f(conexao());
    f.gerarNoExcel->setChecked(true);
    f.confirmarClick();
    setAreaTrabalho(nullptr);
    EXPECT_TRUE(saida.visualizados.empty());
    ASSERT_EQ(area.abertos, QStringList{area.arquivo + QStringLiteral(".xlsx")});
    const QString arq = area.abertos[0];
    const QString textos = lerDoZip(arq, QStringLiteral("xl/sharedStrings.xml"));
    for (const QString& t : {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Nascimento"), QStringLiteral("Ana"),
                             QStringLiteral("O&apos;Brien; DROP TABLE x"), QStringLiteral("01/12/2026")})
        EXPECT_TRUE(textos.contains(t) || textos.contains(QString(t).replace(QStringLiteral("&apos;"), QStringLiteral("'"))))
            << t.toStdString();
    const QString folha = lerDoZip(arq, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(folha.contains(QStringLiteral("<c r=\"A1\" t=\"s\"")));
    EXPECT_TRUE(folha.contains(QStringLiteral("<c r=\"A6\" t=\"s\"")));   // the code written as text
    // widths from the longest text: the name column is the widest
    const QRegularExpression reCol(QStringLiteral("<col min=\"(\\d+)\" max=\"\\d+\" width=\"([\\d.]+)\""));
    QMap<int, double> larguras;
    for (auto it = reCol.globalMatch(folha); it.hasNext();) {
        const auto m = it.next();
        larguras[m.captured(1).toInt()] = m.captured(2).toDouble();
    }
    ASSERT_EQ(larguras.size(), 3);
    EXPECT_GT(larguras[2], larguras[1]);
    EXPECT_GE(larguras[2], kMalicioso.size());
}

TEST(Planilha, FormatosFormulasELarguras)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("rica.xlsx"));
    {
        Planilha p(arq, QStringLiteral("Vendas"));
        FormatoCelula titulo;
        titulo.negrito = true;
        titulo.fundo = QColor(0xC0, 0xC0, 0xC0);
        titulo.borda = true;
        FormatoCelula dinheiro;
        dinheiro.formatoNumero = QStringLiteral("#,##0.00");
        p.texto(0, 0, QStringLiteral("Produto"), titulo);
        p.texto(0, 1, QStringLiteral("Valor"), titulo);
        p.texto(1, 0, QStringLiteral("Caneta"));
        p.numero(1, 1, QStringLiteral("1234.5"), dinheiro);
        p.texto(2, 0, QStringLiteral("Lápis"));
        p.numero(2, 1, QStringLiteral("0.25"), dinheiro);
        p.formula(3, 1, QStringLiteral("=SUM(%1:%2)").arg(Planilha::celula(1, 1), Planilha::celula(2, 1)), dinheiro);
        p.largura(0, 25);
        ASSERT_TRUE(p.salvar());
    }
    const QString folha = lerDoZip(arq, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(folha.contains(QStringLiteral("<f>SUM(B2:B3)</f>"))) << folha.toStdString();
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>1234.5</v>")));
    EXPECT_TRUE(folha.contains(QStringLiteral("width=\"25.7109375\"")) || folha.contains(QStringLiteral("width=\"25")));
    const QString estilos = lerDoZip(arq, QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(estilos.contains(QStringLiteral("formatCode=\"#,##0.00\"")));
    EXPECT_TRUE(estilos.contains(QStringLiteral("<b/>")));
    EXPECT_TRUE(estilos.contains(QStringLiteral("FFC0C0C0")));
    EXPECT_TRUE(estilos.contains(QStringLiteral("<left style=\"thin\">")));
    EXPECT_TRUE(lerDoZip(arq, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"Vendas\"")));
}

// A sheet the writer could not hold whole, or could not write where the user chose, is not saved:
// the file the user had under that name stays as it was, nothing is left beside it, and the reason
// is told in Portuguese with what to do.
TEST(Planilha, OQueNaoCabeNaoSaiComoFeito)
{
    struct Caso {
        const char* nome;
        std::function<void(Planilha&)> escrever;
        const char* pasta;    // under the temporary folder; missing: the folder is not there
        const char* mensagem; // part of the reason told
    };
    const std::vector<Caso> casos{
        {"linhas além do limite", [](Planilha& p) { p.texto(1048576, 0, QStringLiteral("x")); }, "", "1.048.576"},
        {"número além do limite", [](Planilha& p) { p.numero(1048576, 1, QStringLiteral("1.50")); }, "", "1.048.576"},
        {"texto longo demais", [](Planilha& p) { p.texto(1, 2, QString(40000, u'a')); }, "", "C2"},
        {"pasta que não existe", [](Planilha&) {}, "faltando/", "pasta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        const QString arq = dir.filePath(QString::fromLatin1(c.pasta) + QStringLiteral("vendas.xlsx"));
        if (!*c.pasta) {
            QFile antes(arq);
            ASSERT_TRUE(antes.open(QIODevice::WriteOnly));
            antes.write("a planilha de ontem");
        }
        QString erro;
        {
            Planilha p(arq, QStringLiteral("Vendas"));
            p.texto(0, 0, QStringLiteral("Produto"));
            c.escrever(p);
            EXPECT_FALSE(p.salvar(&erro));
        }
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.mensagem))) << erro.toStdString();
        EXPECT_FALSE(erro.contains(QStringLiteral("rror"))) << erro.toStdString();
        if (!*c.pasta) {
            QFile depois(arq);
            ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
            EXPECT_EQ(depois.readAll(), QByteArray("a planilha de ontem"));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("vendas.xlsx")});
        }
    }
}

class GradeClientes : public GridReportForm {
public:
    explicit GradeClientes(QSqlDatabase db) : GridReportForm(QStringLiteral("Consulta Clientes"), db)
    {
        de->setData(QDate(2026, 12, 1));
        ate->setData(QDate(2026, 12, 31));
    }

protected:
    std::shared_ptr<VisaoDados> consultarGrade() override
    {
        MontadorConsulta m;
        m.add(QStringLiteral("SELECT codigo, nome, CASE WHEN codigo <= 2 THEN 'A' ELSE 'B' END AS faixa, "
                             "CAST(codigo * 10.5 AS NUMERIC(14,2)) AS valor FROM clientes"));
        m.add(QStringLiteral("WHERE nascimento BETWEEN :pDe AND :pAte ORDER BY codigo"));
        bindPeriodo(m);
        return m.ler(db());
    }
    std::vector<ColunaGrade> colunasGrade() const override
    {
        return {{QStringLiteral("Código"), QStringLiteral("codigo"), {}, Agregado::Contagem, QStringLiteral("0"), 20},
                {QStringLiteral("Nome"), QStringLiteral("nome"), {}, std::nullopt, {}, 80},
                {QStringLiteral("Valor"), QStringLiteral("valor"), QStringLiteral("#,##0.00"), Agregado::Soma, QStringLiteral("#,##0.00"), 30},
                {QStringLiteral("Média"), QStringLiteral("valor"), QStringLiteral("#,##0.00"), Agregado::Media, QStringLiteral("#,##0.00"), 30}};
    }
    QString campoGrupo() const override { return QStringLiteral("faixa"); }
    QString mensagemSemRegistros() const override { return QStringLiteral("Nenhum Registro encontrado no periodo Selecionado!"); }
};

TEST_F(Familia, GradeComRodapesGruposImpressaoEExcel)
{
    GradeClientes g(conexao());
    g.consultarBotao->click();
    ModeloGrade& m = g.modelo();
    ASSERT_EQ(m.rowCount(), 7);  // 2 + footer, 3 + footer
    EXPECT_TRUE(m.ehRodapeGrupo(2));
    EXPECT_EQ(m.data(m.index(2, 2), Qt::DisplayRole).toString(), QStringLiteral("31,50"));
    EXPECT_EQ(m.data(m.index(6, 2), Qt::DisplayRole).toString(), QStringLiteral("126,00"));
    EXPECT_EQ(m.data(m.index(6, 0), Qt::DisplayRole).toString(), QStringLiteral("3"));
    EXPECT_EQ(m.rodape(0), QStringLiteral("5"));
    EXPECT_EQ(m.rodape(2), QStringLiteral("157,50"));
    EXPECT_EQ(m.rodape(3), QStringLiteral("31,50"));
    EXPECT_EQ(g.rodape->model()->index(0, 2).data().toString(), QStringLiteral("157,50"));

    g.imprimirBotao->click();
    ASSERT_EQ(saida.visualizados.size(), 1u);
    const Documento& d = saida.visualizados[0];
    EXPECT_NEAR(d.paginas[0].tamanhoMm.width(), 297, 0.01);
    EXPECT_NEAR(d.paginas[0].regiao.left(), mm(12.7), 0.01);
    EXPECT_TRUE(d.paginas[0].textos().contains(QStringLiteral("Consulta Clientes")));
    EXPECT_TRUE(d.paginas[0].textos().contains(QStringLiteral("157,50")));

    QTemporaryDir dir;
    AreaTeste area;
    area.arquivo = dir.filePath(QStringLiteral("grade.xlsx"));
    setAreaTrabalho(&area);
    g.excelBotao->click();
    setAreaTrabalho(nullptr);
    ASSERT_EQ(area.abertos.size(), 1);
    EXPECT_TRUE(lerDoZip(area.abertos[0], QStringLiteral("xl/sharedStrings.xml")).contains(QStringLiteral("126,00")));

    g.de->setData(QDate(2020, 1, 1));
    g.ate->setData(QDate(2020, 1, 2));
    caixas.clear();
    g.consultarBotao->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum Registro encontrado no periodo Selecionado!"));
    EXPECT_EQ(g.modelo().rowCount(), 0);
}

// ---------------------------------------------------------------- the cash frame

class RelatorioCaixa : public RelatorioCaixaForm {
public:
    explicit RelatorioCaixa(QSqlDatabase db) : RelatorioCaixaForm(QStringLiteral("Relatório De Caixas"), db)
    {
        de->setData(QDate(2026, 12, 1));
        ate->setData(QDate(2026, 12, 31));
    }
    std::shared_ptr<VisaoDados> linhas;
    QString sql;

protected:
    void consultar() override
    {
        MontadorConsulta m;
        m.add(QStringLiteral("SELECT c.numero, c.estacao, c.turno, c.abertura_total FROM caixa c WHERE 1 = 1"));
        filtroPeriodo(m, QStringLiteral("c.data"));
        filtroEstacao(m, QStringLiteral("c"));
        filtroTurno(m, QStringLiteral("c"));
        m.add(QStringLiteral(" AND c.estacao BETWEEN :pDEE AND :pATEE "));
        faixaEstacao(m);
        m.add(QStringLiteral("ORDER BY c.numero"));
        sql = m.sql();
        linhas = m.ler(db());
    }
    std::unique_ptr<Relatorio> relatorio() override
    {
        auto r = std::make_unique<Relatorio>();
        r->setDados(linhas);
        montarPaginaPadrao(*r, {{QStringLiteral("Caixa"), QStringLiteral("estacao"), 20},
                                {QStringLiteral("Turno"), QStringLiteral("turno"), 20},
                                {QStringLiteral("Abertura"), QStringLiteral("abertura_total"), 40, Alinhamento::Direita,
                                 QStringLiteral("#,##0.00"), true}});
        return r;
    }
};

void inserirCaixa(QSqlDatabase db, int estacao, int turno, const char* valor)
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO caixa (data, estacao, turno, abertura_total, fechado) VALUES (:d, :e, :t, :v, 'N')"),
                        {{":d", QDate(2026, 12, 10)}, {":e", estacao}, {":t", turno}, {":v", QString::fromLatin1(valor)}}, db);
}

TEST_F(Familia, CaixaETurnoComUmaEVariasEstacoes)
{
    QSqlDatabase db = conexao();
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM caixa"), db);
    inserirCaixa(db, 1, 1, "100.00");
    inserirCaixa(db, 1, 3, "50.50");
    {
        RelatorioCaixa f(db);
        EXPECT_FALSE(f.caixa->isEnabled());
        EXPECT_EQ(f.caixa->currentText(), QStringLiteral("TODOS"));
        EXPECT_EQ(f.caixa->count(), 1);
        ASSERT_TRUE(f.turno->isEnabled());
        EXPECT_EQ(f.turno->count(), 3);
        f.confirmarClick();
        EXPECT_EQ(f.linhas->quantidade(), 2);
        const QStringList topo = saida.visualizados.back().paginas[0].textosDaBanda(QStringLiteral("cabecalho"));
        EXPECT_EQ(topo[2], QStringLiteral("Período De: 01/12/2026   Até: 31/12/2026"));
        f.turno->setCurrentText(QStringLiteral("3"));
        f.confirmarClick();
        ASSERT_EQ(f.linhas->quantidade(), 1);
        EXPECT_EQ(f.linhas->valor(0, QStringLiteral("turno")).toInt(), 3);
        EXPECT_TRUE(saida.visualizados.back().textos().contains(QStringLiteral("50,50")));
        EXPECT_FALSE(f.sql.contains(QLatin1String("'3'")));
    }
    inserirCaixa(db, 2, 1, "70.00");
    inserirCaixa(db, 10, 1, "5.00");
    RelatorioCaixa f(db);
    ASSERT_TRUE(f.caixa->isEnabled());
    EXPECT_EQ(f.caixa->count(), 4);
    f.confirmarClick();
    EXPECT_EQ(f.linhas->quantidade(), 4);  // TODOS: from the lowest to the highest station
    f.caixa->setCurrentText(QStringLiteral("2"));
    f.confirmarClick();
    ASSERT_EQ(f.linhas->quantidade(), 1);
    EXPECT_EQ(f.linhas->valor(0, QStringLiteral("estacao")).toInt(), 2);
    EXPECT_TRUE(saida.visualizados.back().textos().contains(QStringLiteral("70,00")));
}

TEST_F(Familia, BotaoDeExportacaoMostraGerandoEAvanca)
{
    RelatorioCaixa f(conexao());
    QString durante;
    QPushButton* b = f.adicionarExportacao(QStringLiteral("GERAR NO EXCEL"), [&](int& total, const std::function<void()>& passo) {
        total = 3;
        for (int i = 0; i < 3; ++i) passo();
        durante = f.findChild<QPushButton*>(QStringLiteral("exportar"))->text();
        throw std::runtime_error("falhou");
    });
    EXPECT_THROW(b->click(), std::runtime_error);
    EXPECT_EQ(durante, QStringLiteral("Gerando..."));
    EXPECT_EQ(f.progresso->value(), 3);
    EXPECT_EQ(b->text(), QStringLiteral("GERAR NO EXCEL"));
    EXPECT_TRUE(b->isEnabled());
}

// Money and quantities reach a report as the exact decimal the database holds: an amount past a
// double's digits, a ratio and a sum over them keep every digit on the page.
TEST(FamiliaExata, NumericChegaExatoAoRelatorio)
{
    MontadorConsulta m;
    m.add(QStringLiteral("SELECT v::numeric(20,2) AS valor, v / 3 AS terco, 7::integer AS inteiro FROM (VALUES "
                         "(9876543210987654.32), (0.01), (0.02)) x(v) ORDER BY v DESC"));
    const auto dados = m.ler(conexao());
    ASSERT_EQ(dados->quantidade(), 3);
    const QVariant valor = dados->valor(0, QStringLiteral("valor"));
    ASSERT_EQ(valor.userType(), qMetaTypeId<Decimal>());
    EXPECT_EQ(valor.value<Decimal>().toString(2), QStringLiteral("9876543210987654.32"));
    EXPECT_EQ(dados->valor(0, QStringLiteral("terco")).value<Decimal>().toString(10),
              QStringLiteral("3292181070329218.1067000000"));
    EXPECT_EQ(dados->valor(0, QStringLiteral("inteiro")).toInt(), 7);

    Relatorio r;
    r.papel = Papel::a4();
    r.setDados(dados);
    Banda& det = r.adicionarBanda(PapelBanda::Detalhe, QStringLiteral("detalhe"), mm(5));
    det.campo(QStringLiteral("valor"), QRectF(0, 0, mm(60), mm(5)), QStringLiteral("valor"), Fonte::arial(10),
              Alinhamento::Direita, QStringLiteral("#,##0.00"));
    det.campo(QStringLiteral("terco"), QRectF(mm(70), 0, mm(80), mm(5)), QStringLiteral("terco"), Fonte::arial(10));
    Banda& resumo = r.adicionarBanda(PapelBanda::Resumo, QStringLiteral("resumo"), mm(5));
    resumo.total(QStringLiteral("soma"), QRectF(0, 0, mm(60), mm(5)), Agregado::Soma, QStringLiteral("valor"),
                 QStringLiteral("#,##0.00"));
    resumo.total(QStringLiteral("media"), QRectF(mm(70), 0, mm(80), mm(5)), Agregado::Media, QStringLiteral("valor"),
                 QStringLiteral("#,##0.00##"));
    const Documento d = gerar(r);
    QStringList valores, tercos, totais;
    for (const auto& p : d.paginas)
        for (const auto& it : p.itens) {
            if (it.item == QLatin1String("valor")) valores << it.texto;
            if (it.item == QLatin1String("terco")) tercos << it.texto;
            if (it.item == QLatin1String("soma") || it.item == QLatin1String("media")) totais << it.texto;
        }
    EXPECT_EQ(valores, (QStringList{"9.876.543.210.987.654,32", "0,02", "0,01"}));
    EXPECT_EQ(tercos.value(0), QStringLiteral("3292181070329218,1067"));
    EXPECT_EQ(totais, (QStringList{"9.876.543.210.987.654,35", "3.292.181.070.329.218,1167"}));
}

// With no box installed the grid's workbook tells and asks through the interlocutor handed to it:
// a folder that cannot take the file is an error, the file is opened only after a yes.
TEST(ExportadorGradeInterlocutor, FalhaEPerguntaPeloInterlocutor)
{
    using Tipo = platform::Interlocutor::Tipo;
    QStandardItemModel modelo(1, 1);
    modelo.setItem(0, 0, new QStandardItem(QStringLiteral("126,00")));
    QTemporaryDir dir;
    AreaTeste area;
    setAreaTrabalho(&area);
    platform::InterlocutorRoteiro quem;
    ExportadorGrade exportador;
    const QString gerado = QStringLiteral("Arquivo gerado com sucesso, deseja abrir?");
    const struct {
        const char* nome;
        QString arquivo;
        std::optional<bool> resposta;
        bool feito;
        Tipo tipo;
        QString inicio;
        int abertos;
    } casos[] = {
        {"pasta que não existe", dir.filePath(QStringLiteral("nao/existe/grade")), {}, false, Tipo::Erro,
         QStringLiteral("Ocorreu um erro no momento de gerar o arquivo, verifique!\rErro: "), 0},
        {"gerado, Não", dir.filePath(QStringLiteral("grade")), false, true, Tipo::Pergunta, gerado, 0},
        {"gerado, Sim", dir.filePath(QStringLiteral("grade")), true, true, Tipo::Pergunta, gerado, 1},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        area.arquivo = k.arquivo;
        quem.limpar();
        if (k.resposta) quem.responder(*k.resposta);
        EXPECT_EQ(exportador.ExportarGridXLSX(modelo, QStringLiteral("grade.xlsx"), quem), k.feito);
        ASSERT_EQ(quem.falas().size(), 1u);
        EXPECT_EQ(quem.falas()[0].tipo, k.tipo);
        EXPECT_TRUE(quem.falas()[0].texto.startsWith(k.inicio)) << quem.falas()[0].texto.toStdString();
        EXPECT_EQ(area.abertos.size(), k.abertos);
    }
    setAreaTrabalho(nullptr);
    EXPECT_EQ(area.abertos, QStringList{dir.filePath(QStringLiteral("grade.xlsx"))});
}

}  // namespace
