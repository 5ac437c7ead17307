// The fixed revenues on a real database: the due dates of each billing period (a quarter or year
// missed in its month charged at the next run, a first one from its start month), the transfer's
// messages and charges, an invalid day stopping the run with nothing written, two stations at once
// inserting once, the minimum-wage adjustment that never lowers a contract, the contract number, and
// a type kept while a contract names it.
#include "finance/fixed/cadastro_receitas_fixas.h"
#include "cash/contas/baixa.h"
#include "duas_estacoes.h"
#include "finance/fixed/geracao_fixas.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "platform/report/pintor.h"
#include "platform/report/saida.h"
#include "registries/controlador.h"
#include "registries/ui/formregistro.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"
#include "support/valores.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>


using namespace Fixas;

namespace {

// One connection is opened at the first call and shared by the fixture, the helpers and the
// checks, apart from the connection of the expense tests. The proxy tests run the transfer on a
// connection of their own and read the outcome here.
QSqlDatabase conexaoReceitas()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("receitas_fixas"));
    return db;
}

void execReceitas(const QString& sql, const funcoes::Parametros& p = {}) { funcoes::ExecuteSQL(sql, p, conexaoReceitas()); }
QString textoReceitas(const QString& sql) { return funcoes::ValorSQL(sql, {}, conexaoReceitas()).toString(); }

// The receivables generated, their due dates in order.
QString vencimentosGerados()
{
    // Receivables without an issue date, such as those of jaCobrada, are left out, so this lists
    // what Gerar wrote. With none, the COALESCE turns the NULL of string_agg into an empty text.
    return textoReceitas(QStringLiteral("SELECT COALESCE(string_agg(to_char(vencimento, 'DD/MM/YYYY'), ' ' ORDER BY vencimento), '') "
                                        "FROM receber WHERE emissao IS NOT NULL"));
}

// Inserts one contract of 150.00 and returns its id. The period is 1 for monthly, 2 for quarterly
// and 3 for annual. It relies on client 9715 and revenue type 9701, which SetUp provides. An
// invalid start date is stored as NULL, meaning the contract has no start.
int receita(int periodo, int dia, const QDate& inicio = {}, const char* ativo = "S", int cliente = 9715)
{
    return funcoes::ValorSQL(QStringLiteral("INSERT INTO receitasfixas (codigo_cliente, nome_cliente, valor, dia_vencimento, "
                                            "codigo_tipo_cobranca, data_inicio_pagamento, ativo, descricao, codigo_sistema, "
                                            "tipo_receitafixa) VALUES (:c, 'CLIENTE CONTRATO', 150.00, :d, :p, :i, :a, "
                                            "'MANUTENCAO MENSAL', 42, 9701) RETURNING id"),
                             {{QStringLiteral(":c"), cliente},
                              {QStringLiteral(":d"), dia},
                              {QStringLiteral(":p"), periodo},
                              {QStringLiteral(":i"), inicio.isValid() ? QVariant(inicio) : QVariant(QMetaType(QMetaType::QDate))},
                              {QStringLiteral(":a"), QString::fromLatin1(ativo)}},
                             conexaoReceitas())
        .toInt();
}

// A receivable of the contract already charged (no issue date: not counted as generated).
void jaCobrada(int id, const QDate& vencimento)
{
    // The link to the contract is what makes this date count as a period already charged, from
    // which the next one is reckoned. Client 9715 is among those whose receivables SetUp deletes.
    execReceitas(QStringLiteral("INSERT INTO receber (id_receitafixa, vencimento, valor, recebido, codigo_cliente) VALUES "
                                "(:i, :v, 150.00, 'S', 9715)"),
                 {{QStringLiteral(":i"), id}, {QStringLiteral(":v"), vencimento}});
}

// Day first, the order of the dates in the expected texts; QDate itself takes the year first.
QDate d(int dia, int mes, int ano) { return QDate(ano, mes, dia); }

}  // namespace

class ReceitasFixasTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The receber table is not emptied: just the receivables of fixed revenues and of clients
        // 9715 and 9716 go, after the cash movements that point at the former. Clients may remain
        // from an earlier test, hence the ON CONFLICT. Station 97 gets a minimum wage of 1518.00
        // and station 98 the lower 1412.00, which SalarioMinimoSoSobe sets against each other.
        execReceitas(QStringLiteral(
            "DELETE FROM caimov2 WHERE lanc_receber IN (SELECT lancamento FROM receber WHERE id_receitafixa IS NOT NULL); "
            "DELETE FROM receber WHERE id_receitafixa IS NOT NULL OR codigo_cliente IN (9715, 9716); DELETE FROM receitasfixas; "
            "DELETE FROM tiporeceitafixa WHERE codigo = 9701; "
            "INSERT INTO tiporeceitafixa (codigo, nome, descricao) VALUES (9701, 'CONTRATO', 'SUPORTE TECNICO'); "
            "INSERT INTO clientes (codigo, nome, endereco, numero, bairro, nome_cidade, nome_estado, cnpj, ie, fantasia) VALUES "
            "(9715, 'CLIENTE CONTRATO', 'RUA DAS PALMEIRAS', '120', 'CENTRO', 'CAMPINAS', 'SP', '11.222.333/0001-81', 'ISENTO', "
            "'PALMEIRAS'), (15, 'CLIENTE QUINZE', 'RUA A', '1', 'B', 'C', 'SP', '', '', '') ON CONFLICT DO NOTHING; "
            "DELETE FROM parametros_caixa WHERE estacao IN (97, 98); "
            "INSERT INTO parametros_caixa (estacao, salario_minimo) VALUES (97, 1518.00), (98, 1412.00)"));
    }
};

TEST_F(ReceitasFixasTeste, VencimentosDeCadaPeriodo)
{
    // The field ultima is the due date of a period charged before the run and hoje is the day of
    // the run. An empty date means there is none, and an empty esperado that nothing may be
    // generated.
    struct Caso {
        const char* nome;
        int periodo, dia;
        QDate inicio, ultima, hoje;
        const char* esperado;
    };
    // A monthly or quarterly run reaches to the end of its month: on 02/04 it charges 10/04. After
    // 10/10/2024, a run in May 2025 steps three months at a time to 10/01 and 10/04; the following
    // 10/07 lies beyond the month. An annual contract is charged for the whole year ahead, so
    // 10/05/2025 comes already in January. Of a start date the month counts and not the day: a
    // start on 20/03 still gives 10/03.
    const std::vector<Caso> casos{
        {"mensal antes do dia da execução", 1, 10, {}, {}, d(25, 3, 2025), "10/03/2025"},
        {"mensal com início no mês seguinte", 1, 10, d(1, 4, 2025), {}, d(25, 3, 2025), ""},
        {"mensal com início neste mês", 1, 10, d(20, 3, 2025), {}, d(25, 3, 2025), "10/03/2025"},
        {"trimestral no seu mês", 2, 10, {}, d(10, 1, 2025), d(2, 4, 2025), "10/04/2025"},
        {"trimestral antes do seu mês", 2, 10, {}, d(10, 1, 2025), d(20, 3, 2025), ""},
        {"trimestral perdido em abril, cobrado em maio", 2, 10, {}, d(10, 1, 2025), d(20, 5, 2025), "10/04/2025"},
        {"dois trimestres perdidos", 2, 10, {}, d(10, 10, 2024), d(20, 5, 2025), "10/01/2025 10/04/2025"},
        {"primeiro trimestral desde o início", 2, 10, d(1, 2, 2025), {}, d(20, 5, 2025), "10/02/2025 10/05/2025"},
        {"primeiro trimestral sem início", 2, 10, {}, {}, d(20, 5, 2025), "10/05/2025"},
        {"anual no ano seguinte, já em janeiro", 3, 10, {}, d(10, 5, 2024), d(15, 1, 2025), "10/05/2025"},
        {"anual já cobrado no ano", 3, 10, {}, d(10, 5, 2025), d(15, 1, 2025), ""},
        {"anual com início no ano seguinte", 3, 10, d(1, 3, 2026), {}, d(15, 11, 2025), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // SetUp runs once for the whole test, so the loop clears the contracts and their
        // receivables itself, or one case would be charged on top of another.
        execReceitas(QStringLiteral("DELETE FROM receber WHERE id_receitafixa IS NOT NULL; DELETE FROM receitasfixas"));
        const int id = receita(c.periodo, c.dia, c.inicio);
        // An inactive twin of the contract: if it were charged too, the dates would appear twice
        // and the count would double.
        receita(c.periodo, c.dia, c.inicio, "N");
        if (c.ultima.isValid()) jaCobrada(id, c.ultima);
        const QString esperado = QString::fromLatin1(c.esperado);
        // Splitting an empty text gives a list with one empty item, so the case without dates is
        // counted as 0 apart.
        EXPECT_EQ(Gerar(conexaoReceitas(), ReceitasFixas(), c.hoje), esperado.isEmpty() ? 0 : int(esperado.split(u' ').size()));
        EXPECT_EQ(vencimentosGerados(), esperado);
        // A second run on the same day finds the periods charged, also where the first had two of
        // them to catch up.
        EXPECT_EQ(Gerar(conexaoReceitas(), ReceitasFixas(), c.hoje), 0);
    }
    // the receivable's columns
    execReceitas(QStringLiteral("DELETE FROM receitasfixas"));
    // The last case above generates nothing, so this contract's receivable is the one row the
    // query below can find. If a case that does generate were put last, its leftover would be read
    // as well.
    receita(2, 10);
    Gerar(conexaoReceitas(), ReceitasFixas(), d(20, 5, 2025));
    // The history is made up of the period's name and the due date. The issue date is the day of
    // the run, 20/05, although the charge fell due on the 10th.
    EXPECT_EQ(textoReceitas(QStringLiteral(
                  "SELECT historico || '|' || abc || '|' || recebido || '|' || emissao || '|' || valor || '|' || codigo_sistema || "
                  "'|' || nome_cliente FROM receber WHERE emissao IS NOT NULL")),
              QStringLiteral("RECEITA FIXA - TRIMESTRAL - VENCIMENTO: 10/05/2025|A|N|2025-05-20|150.00|42|CLIENTE CONTRATO"));
}

// The contract's receivable of a date received in part at the register, its rest put off to a new due
// date: a later run charges that date neither again nor the next period from the new date.
TEST_F(ReceitasFixasTeste, RecebidaEmParteComNovoVencimentoNaoECobradaDeNovo)
{
    struct Caso {
        const char* nome;
        int periodo;
        QDate inicio, geradaEm, gerada, novoVencimento, hoje;
        const char* esperado;  // all the contract's receivables after the run, by due date
    };
    // The next period follows the date first charged, not the new one. The quarterly 10/01 with
    // its rest on 15/02 is followed by 10/04, not by a date in May. The annual 10/12/2024 with its
    // rest on 15/01/2025 is followed by 10/12/2025, although a due date of the contract already
    // lies in 2025. The monthly rest on 15/04 does not stand in for April's own 10/04.
    const std::vector<Caso> casos{
        {"mensal, outra transferência no mês", 1, {}, d(12, 3, 2025), d(10, 3, 2025), d(30, 3, 2025), d(25, 3, 2025),
         "30/03/2025"},
        {"mensal, o resto para o mês seguinte", 1, {}, d(12, 3, 2025), d(10, 3, 2025), d(15, 4, 2025), d(20, 4, 2025),
         "10/04/2025 15/04/2025"},
        {"trimestral, o resto para o mês seguinte", 2, d(1, 1, 2025), d(15, 1, 2025), d(10, 1, 2025), d(15, 2, 2025),
         d(20, 4, 2025), "15/02/2025 10/04/2025"},
        {"anual, o resto para janeiro", 3, d(1, 12, 2024), d(15, 12, 2024), d(10, 12, 2024), d(15, 1, 2025),
         d(20, 3, 2025), "15/01/2025 10/12/2025"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Called by hand for each case, because it also removes the cash movements left by the
        // previous case's receipt, which the shorter cleanup of VencimentosDeCadaPeriodo does not.
        SetUp();
        const int id = receita(c.periodo, 10, c.inicio);
        // Exactly one receivable must exist here, since the query below finds it by the contract
        // alone.
        ASSERT_EQ(Gerar(conexaoReceitas(), ReceitasFixas(), c.geradaEm), 1);
        Financeiro::TituloMarcado t;
        t.lancamento = funcoes::ValorSQL(QStringLiteral("SELECT lancamento FROM receber WHERE id_receitafixa = :i"),
                                         {{QStringLiteral(":i"), id}}, conexaoReceitas())
                           .toInt();
        // The title as it stands before the receipt: 150 due on the date generated. Of that 50 is
        // received, and the remaining 100 goes to novoVencimento.
        t.figuras.valor = C("150,00");
        t.figuras.vencimento = c.gerada;
        t.marca = u'P';
        t.atual.valor = C("150,00");
        t.parcial = C("50,00");
        t.novoVencimento = c.novoVencimento;
        // Both calls run in one transaction, because in PostgreSQL a row lock lasts until its
        // transaction ends; taken in a separate one, it would be gone before the receipt is
        // written.
        funcoes::EmTransacao(conexaoReceitas(), [&] {
            Financeiro::TravarTitulos(conexaoReceitas(), {t});
            // The receipt is dated two days after the generation, which in each case is before the
            // later run.
            Financeiro::BaixarTitulo(conexaoReceitas(), t, u'A', {9901, 1, 97, c.geradaEm.addDays(2), 1, {}});
        });
        Gerar(conexaoReceitas(), ReceitasFixas(), c.hoje);
        // The date first generated is missing from the expected lists because the receipt moved
        // the contract's receivable to the new date. There is no filter by issue date here, so a
        // duplicate would show however it came about.
        EXPECT_EQ(textoReceitas(QStringLiteral("SELECT string_agg(to_char(vencimento, 'DD/MM/YYYY'), ' ' ORDER BY vencimento) "
                                               "FROM receber WHERE id_receitafixa = %1")
                                    .arg(id)),
                  QString::fromLatin1(c.esperado));
    }
}

TEST_F(ReceitasFixasTeste, TransferenciaMensagensECobrancas)
{
    receita(1, 10);
    receita(1, 20);
    receita(1, 5, {}, "N");
    platform::ScriptedMessageBox caixas;
    // Collects the reports that would be shown, so the test can count them and read their texts.
    report::HostSaidaRoteiro saida;
    // Declined first, while nothing is charged yet: no keys come back and the table stays empty.
    // The accepted run then has both active contracts to charge; the third is inactive.
    caixas.answer(false);
    EXPECT_TRUE(TransferirReceitasFixas(conexaoReceitas(), d(25, 3, 2025)).empty());
    EXPECT_EQ(vencimentosGerados(), QString());
    caixas.answer(true);
    // The keys are those of the receivables written. They appear as the number on the charges, and
    // they are enough to build the same report again below.
    const std::vector<qint64> chaves = TransferirReceitasFixas(conexaoReceitas(), d(25, 3, 2025));
    ASSERT_EQ(chaves.size(), 2u);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Receitas Fixas Lançadas com Sucesso!!!\r\nQTD Lançados.: 2"));
    // One report holds the charges of the whole run, not one report for each receivable.
    ASSERT_EQ(saida.visualizados.size(), 1u);
    const QStringList impresso = saida.visualizados[0].textos();
    for (const QString& t : {QStringLiteral("DADOS DO CLIENTE"), QStringLiteral("DESCRIÇÃO DOS SERVIÇOS"), QStringLiteral("TOTAL GERAL:"),
                             QStringLiteral("R$ 150,00"), QStringLiteral("Cliente: CLIENTE CONTRATO"), QStringLiteral("20/03/2025"),
                             QStringLiteral("Número: ") + QString::number(chaves[1]), QStringLiteral("1/1")})
        EXPECT_TRUE(impresso.contains(t)) << t.toStdString() << "\n" << impresso.join(u'|').toStdString();
    // the same charges as a PDF, read back
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cobrancas.pdf"));
    auto r = RelatorioCobrancasReceitas(conexaoReceitas(), chaves);
    ASSERT_TRUE(report::exportarPdf(report::gerar(*r), pdf));
    // The temporary folder is removed at the end of the test, so a copy of the PDF is kept only
    // when the variable names a folder for it.
    if (const QString pasta = qEnvironmentVariable("QVR_CAPTURAS"); !pasta.isEmpty()) {
        QDir().mkpath(pasta);
        QFile::copy(pdf, QDir(pasta).filePath(QStringLiteral("cobrancas_receitas.pdf")));
    }
    QProcess texto;
    // The argument "-" makes pdftotext write to its standard output. If the program is not
    // installed it does not start, waitForFinished returns false and the test stops there.
    texto.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(60000));
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    // The heading appears once per charge, so two of them show that both charges reached the PDF.
    EXPECT_EQ(lido.count(QStringLiteral("DESCRIÇÃO DOS SERVIÇOS")), 2) << lido.toStdString();
    // Either text will do: the first is the description of the revenue type, the second that of
    // the contract.
    EXPECT_TRUE(lido.contains(QStringLiteral("SUPORTE TECNICO")) || lido.contains(QStringLiteral("MANUTENCAO MENSAL")));
    // a second run in the month: nothing, no print
    caixas.answer(true);
    EXPECT_TRUE(TransferirReceitasFixas(conexaoReceitas(), d(28, 3, 2025)).empty());
    EXPECT_EQ(caixas.last().text, kNenhumaReceita);
    EXPECT_EQ(saida.visualizados.size(), 1u);
}

TEST_F(ReceitasFixasTeste, DiaInexistenteNoMesNaoGravaNada)
{
    receita(1, 10);
    const int longa = receita(1, 10);
    // Day 31 is written straight into the table, past the rules of the registry window, together
    // with a contract number for the message to name.
    execReceitas(QStringLiteral("UPDATE receitasfixas SET dia_vencimento = 31, n_contrato = '1553/2024/7' WHERE id = :i"),
                 {{QStringLiteral(":i"), longa}});
    platform::ScriptedMessageBox caixas;
    report::HostSaidaRoteiro saida;
    caixas.answer(true);
    // April has 30 days. A fixed expense would be brought back to the 30th, but a contract's day
    // is not altered: the run stops, and the contract due on the 10th is not charged either.
    EXPECT_TRUE(TransferirReceitasFixas(conexaoReceitas(), d(2, 4, 2025)).empty());
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Ocorreru um erro inesperado!!\r"))) << caixas.last().text.toStdString();
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("(contrato 1553/2024/7) vence no dia 31, que não existe em 04/2025"))) << caixas.last().text.toStdString();
    EXPECT_EQ(vencimentosGerados(), QString());
    EXPECT_TRUE(saida.visualizados.empty());
    // in a month with the day both are charged
    EXPECT_EQ(Gerar(conexaoReceitas(), ReceitasFixas(), d(2, 5, 2025)), 2);
}

TEST_F(ReceitasFixasTeste, DuasEstacoesAoMesmoTempoInseremUmaVez)
{
    for (int i = 0; i < 20; ++i) receita(1, 15);
    // The run uses the connection passed to it, so each station works in its own session. As with
    // the expenses, which station inserts how many is left open and the sum is checked.
    const auto inseridos = GerarEmDuasEstacoes(QStringLiteral("receitas_fixas"), [](QSqlDatabase db) { return Gerar(db, ReceitasFixas(), d(1, 7, 2025)); });
    EXPECT_EQ(inseridos[0] + inseridos[1], 20);
    EXPECT_EQ(textoReceitas(QStringLiteral("SELECT count(*) FROM receber WHERE id_receitafixa IS NOT NULL")), QStringLiteral("20"));
}

TEST_F(ReceitasFixasTeste, SalarioMinimoSoSobe)
{
    const int indexada = receita(1, 10);
    const int inativa = receita(1, 10, {}, "N");
    // Both contracts start consistent with the old wage: index 2 times 1412.00 is 2824.00.
    execReceitas(QStringLiteral("UPDATE receitasfixas SET uti_indice = 'S', indice = 2, salario_minimo = 1412.00, valor = 2824.00"));
    AjustarAoAbrir(conexaoReceitas(), 97);
    const auto valores = [&](int id) {
        return textoReceitas(QStringLiteral("SELECT valor || '/' || salario_minimo FROM receitasfixas WHERE id = ") + QString::number(id));
    };
    // Opening at station 97, whose wage is 1518.00, gives 2 x 1518.00 = 3036.00 and records the
    // wage used. The inactive contract keeps both of its old figures.
    EXPECT_EQ(valores(indexada), QStringLiteral("3036.00/1518.00"));
    EXPECT_EQ(valores(inativa), QStringLiteral("2824.00/1412.00"));
    // a station still on the old wage leaves it
    AjustarAoAbrir(conexaoReceitas(), 98);
    // Station 98 has 1412.00, below the 1518.00 now recorded in the contract. Applying it would
    // bring the value back down to 2824.00.
    EXPECT_EQ(valores(indexada), QStringLiteral("3036.00/1518.00"));
}

TEST_F(ReceitasFixasTeste, CadastroNumeroDoContratoETipoEmUso)
{
    // The number is the client, the day and the month run together without leading zeros, then the
    // year and the id: 15, 5 and 3 make 1553, followed by 2024 and 7.
    EXPECT_EQ(NumeroContrato(QStringLiteral("15"), d(5, 3, 2024), 7), QStringLiteral("1553/2024/7"));
    platform::ScriptedMessageBox caixas;
    // The day and the station are handed in, so the contract date is fixed and the wage is the
    // 1518.00 of station 97.
    registries::ControladorRegistro c(CadastroReceitasFixas([] { return d(5, 3, 2024); }, 97), conexaoReceitas());
    c.Abrir();
    ASSERT_TRUE(c.Incluir());
    EXPECT_EQ(c.Valor(QStringLiteral("data_contrato")).toDate(), d(5, 3, 2024));
    EXPECT_EQ(c.Texto(QStringLiteral("ativo")), QStringLiteral("N"));
    c.SetValor(QStringLiteral("codigo_cliente"), 15);
    EXPECT_EQ(c.Texto(QStringLiteral("nome_cliente")), QStringLiteral("CLIENTE QUINZE"));
    c.SetValor(QStringLiteral("tipo_receitafixa"), 9701);
    EXPECT_EQ(c.Texto(QStringLiteral("descricao")), QStringLiteral("SUPORTE TECNICO"));
    // Value and index exclude each other: without the index the value is typed and the index is
    // locked. Once uti_indice is S, the value is locked and calculated, 2 x 1518.00 = 3036.00.
    EXPECT_TRUE(c.Habilitado(QStringLiteral("valor")));
    EXPECT_FALSE(c.Habilitado(QStringLiteral("indice")));
    c.SetValor(QStringLiteral("uti_indice"), QStringLiteral("S"));
    c.SetValor(QStringLiteral("indice"), QStringLiteral("2"));
    EXPECT_FALSE(c.Habilitado(QStringLiteral("valor")));
    EXPECT_EQ(c.Texto(QStringLiteral("valor")), QStringLiteral("3036.00"));
    // Salvar refuses one thing at a time and stays in the inclusion: first the missing due day,
    // then 29. Day 28 is the highest accepted for a new contract.
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe o Dia de Vencimento"));
    c.SetValor(QStringLiteral("dia_vencimento"), 29);
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Receitas Fixas com vencimento superior ao Dia 28 não são permitidas"));
    c.SetValor(QStringLiteral("dia_vencimento"), 28);
    ASSERT_TRUE(c.Salvar()) << caixas.last().text.toStdString();
    const QString id = c.Texto(QStringLiteral("id"));
    // The contract number ends in the row's id, so it can be compared only after the save has
    // provided one.
    EXPECT_EQ(c.Texto(QStringLiteral("n_contrato")), QStringLiteral("1553/2024/") + id);
    EXPECT_EQ(textoReceitas(QStringLiteral("SELECT valor || '|' || salario_minimo || '|' || descricao FROM receitasfixas WHERE id = ") + id),
              QStringLiteral("3036.00|1518.00|SUPORTE TECNICO"));
    // an alteration to day 31 is accepted (the transfer names it in a month without that day)
    ASSERT_TRUE(c.Alterar());
    // The limit of 28 applies to an inclusion and not to an alteration, which is how a contract
    // can come to have the day that stops the run in DiaInexistenteNoMesNaoGravaNada.
    c.SetValor(QStringLiteral("dia_vencimento"), 31);
    EXPECT_TRUE(c.Salvar()) << caixas.last().text.toStdString();
    // the type is kept while the contract names it
    registries::ControladorRegistro tipos(CadastroTipoReceitaFixa(), conexaoReceitas());
    tipos.Abrir();
    ASSERT_TRUE(tipos.Pesquisar(tipos.OpcaoDaColuna(QStringLiteral("nome")), QStringLiteral("CONTRATO")));
    // The deletion is confirmed, so the refusal comes from the contract in use and its message
    // names the fixed revenues.
    caixas.answer(true);
    EXPECT_FALSE(tipos.Excluir());
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("receitas fixas"))) << caixas.last().text.toStdString();
    EXPECT_EQ(textoReceitas(QStringLiteral("SELECT count(*) FROM receitasfixas")), QStringLiteral("1"));
}

TEST_F(ReceitasFixasTeste, SemBotaoDeAlteracaoDigitarNoCampoAltera)
{
    const int id = receita(1, 10);
    platform::ScriptedMessageBox caixas;
    registries::FormRegistro f(std::make_shared<registries::ControladorRegistro>(CadastroReceitasFixas([] { return d(5, 3, 2024); }, 97),
                                                                                 conexaoReceitas()));
    f.resize(1200, 700);
    f.show();
    registries::ControladorRegistro& c = f.Controlador();
    ASSERT_TRUE(c.Pesquisar(c.OpcaoDaColuna(QStringLiteral("descricao")), QStringLiteral("MANUTENCAO")));
    // The search went straight to the controller, so the form is refreshed to show the row found.
    f.Atualizar();
    f.Paginas()->setCurrentIndex(1);
    EXPECT_FALSE(f.Botao(QStringLiteral("alterar"))->isVisible());
    // F4 does nothing
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_FALSE(c.Editando());
    // typing into a field of the row starts its alteration, the key kept
    auto* descricao = qobject_cast<QLineEdit*>(f.Editor(QStringLiteral("descricao")));
    ASSERT_TRUE(descricao);
    // The field is enabled although no alteration is under way; otherwise it could not receive the
    // key that starts one.
    ASSERT_TRUE(descricao->isEnabled());
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    descricao->setFocus();
    // Puts the cursor at the end with nothing selected, so the typed text is appended. With the
    // content selected, the first key would replace it.
    descricao->end(false);
    // The first character, the space, is the one that starts the alteration. It must still land in
    // the field, or the text would read MENSALANUAL.
    QTest::keyClicks(descricao, QStringLiteral(" ANUAL"));
    EXPECT_TRUE(c.Editando());
    EXPECT_TRUE(descricao->hasFocus());  // the alteration does not take the focus away from it
    EXPECT_EQ(descricao->text(), QStringLiteral("MANUTENCAO MENSAL ANUAL"));
    QTest::keyClick(descricao, Qt::Key_Return);
    QTest::keyClick(&f, Qt::Key_F7);
    EXPECT_FALSE(c.Editando()) << (caixas.count() ? caixas.last().text.toStdString() : std::string());
    EXPECT_EQ(textoReceitas(QStringLiteral("SELECT descricao FROM receitasfixas WHERE id = ") + QString::number(id)),
              QStringLiteral("MANUTENCAO MENSAL ANUAL"));
}

TEST_F(ReceitasFixasTeste, TransferenciaNasDuasPaginasComF9)
{
    receita(1, 10);
    platform::ScriptedMessageBox caixas;
    // The form gets its connection and its date as functions and belongs to the unique_ptr, which
    // destroys it at the end of the test.
    std::unique_ptr<registries::FormRegistro> f(
        FormReceitasFixas([this] { return conexaoReceitas(); }, [] { return d(5, 3, 2024); }, 97));
    f->resize(1200, 700);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    // Both pages carry a button with the same object name, so the test looks for a list of two and
    // not for a single child.
    const auto botoes = f->findChildren<QPushButton*>(QStringLiteral("Transferir"));
    ASSERT_EQ(botoes.size(), 2);
    for (int pagina : {1, 0}) {
        f->Paginas()->setCurrentIndex(pagina);
        // the page shows one button, and F9 asks the transfer's question once (declined: nothing made)
        int visiveis = 0;
        for (QPushButton* b : botoes) {
            // A widget on a page that is not the current one counts as not visible, which leaves
            // the button of the page shown.
            if (!b->isVisible()) continue;
            ++visiveis;
            EXPECT_EQ(b->text(), QStringLiteral("[F9] - &Transferir/ContasReceber"));
        }
        EXPECT_EQ(visiveis, 1) << pagina;
        // Emptied for each page, so that the count of 1 below refers to this key press alone. Two
        // questions would mean that the buttons of both pages had answered F9.
        caixas.clear();
        caixas.answer(false);
        // On page 0 the key is pressed inside the search field, which must let F9 through to the
        // transfer; on the other page it goes to the form. The cast gives both branches the same
        // type.
        QWidget* foco = pagina == 0 ? static_cast<QWidget*>(f->ChavePesquisa()) : f.get();
        foco->setFocus();
        QTest::keyClick(foco, Qt::Key_F9);
        ASSERT_EQ(caixas.count(), 1) << pagina;
        EXPECT_EQ(caixas.last().text, kPerguntaTransferirReceitas);
    }
    EXPECT_EQ(textoReceitas(QStringLiteral("SELECT count(*) FROM receber WHERE id_receitafixa IS NOT NULL")), QStringLiteral("0"));
}

// The transfer asks and tells through the interlocutor it is handed: declined, nothing; accepted in a
// month already charged, the notice that there was nothing to charge and no print.
TEST_F(ReceitasFixasTeste, TransferenciaPerguntaAQuemAChamou)
{
    receita(1, 10);
    report::HostSaidaRoteiro saida;
    // Charges 10/03 beforehand, so that the accepted run of 25/03 finds nothing left in the month.
    ASSERT_EQ(Gerar(conexaoReceitas(), ReceitasFixas(), d(2, 3, 2025)), 1);
    struct Caso {
        bool sim;
        std::vector<QString> ditos;
    };
    const Caso casos[] = {
        {false, {kPerguntaTransferirReceitas}},
        {true, {kPerguntaTransferirReceitas, kNenhumaReceita}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sim);
        // A new interlocutor for each case, so its texts hold that run's sentences and nothing of
        // the previous one.
        platform::InterlocutorRoteiro quem;
        quem.responder(c.sim);
        EXPECT_TRUE(TransferirReceitasFixas(conexaoReceitas(), d(25, 3, 2025), quem).empty());
        EXPECT_EQ(quem.textos(), c.ditos);
        EXPECT_EQ(quem.falas()[0].tipo, platform::Interlocutor::Tipo::Pergunta);
    }
    EXPECT_TRUE(saida.visualizados.empty());
}

// The transfer's commit reaches the server but its answer is lost: the run is told done with its
// count and its charges are printed, instead of an error and, at the clerk's next run, "nothing to
// transfer" with the charges of the receivables written never printed.
TEST_F(ReceitasFixasTeste, TransferenciaCujoCommitSePerdeImprimeAsCobrancas)
{
    receita(1, 10);
    receita(1, 20);
    // Declared outside the block, since the printed charges are checked after the proxy's
    // connection is done with.
    report::HostSaidaRoteiro saida;
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("receitas_proxy"), [&](QSqlDatabase rede) {
        platform::InterlocutorRoteiro quem;
        quem.responder(true);
        proxy.CortarProximoCommit();
        // Both keys come back although the commit got no answer, and it is from them that the
        // charges are printed.
        EXPECT_EQ(TransferirReceitasFixas(rede, d(25, 3, 2025), quem).size(), 2u);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(quem.textos().back(), QStringLiteral("Receitas Fixas Lançadas com Sucesso!!!\r\nQTD Lançados.: 2"));
    });
    // Read through the direct connection, which the proxy does not touch: the two receivables
    // really are in the database.
    EXPECT_EQ(vencimentosGerados(), QStringLiteral("10/03/2025 20/03/2025"));
    ASSERT_EQ(saida.visualizados.size(), 1u);
    EXPECT_EQ(saida.visualizados[0].textos().filter(QStringLiteral("DESCRIÇÃO DOS SERVIÇOS")).size(), 2);
}

// The same with the connection then not made again (the server out of reach): not known, and said
// so with the charges not printed, instead of an error.
TEST_F(ReceitasFixasTeste, TransferenciaDeDesfechoIncertoDizQueAsCobrancasNaoSairam)
{
    receita(1, 10);
    report::HostSaidaRoteiro saida;
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("receitas_incertas"), [&](QSqlDatabase rede) {
        platform::InterlocutorRoteiro quem;
        quem.responder(true);
        proxy.CortarProximoCommit();
        // With the commit cut and reconnection refused, the transfer has no means of learning
        // whether its rows were written.
        proxy.RecusarLigacoes(true);
        // No keys are returned, although the receivable of 10/03 turns out to be there. An unknown
        // outcome is not reported as a success, and no charge is printed for rows that may not
        // exist.
        EXPECT_TRUE(TransferirReceitasFixas(rede, d(25, 3, 2025), quem).empty());
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        const QString m = quem.textos().back();
        EXPECT_TRUE(m.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto as receitas fixas eram transferidas "
                                                "e não pôde ser refeita: não se sabe se as contas a receber do mês foram geradas. "
                                                "As cobranças não foram impressas.")))
            << m.toStdString();
    });
    EXPECT_EQ(vencimentosGerados(), QStringLiteral("10/03/2025"));
    EXPECT_TRUE(saida.visualizados.empty());
}
