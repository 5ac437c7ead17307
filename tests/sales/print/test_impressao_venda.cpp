// The print decision of a posted sale over its settings and answers, and the runner against the
// database: the jobs it sends, the call tickets and their numbers, the department tickets.
#include "apoio_impressao.h"

#include "platform/interlocutor.h"
#include "sales/print/impressao_venda.h"
#include "sales/print/tickets.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <deque>
#include <set>
#include <thread>

using namespace printtest;
using namespace UFuncoesVendas;
using P = PassoImpressao;

namespace {

// The initializer registers the environment before main runs the tests, and GoogleTest owns the
// object from then on. Registering it from more than one test file does no harm, as its setup just
// assigns the same values again.
const auto* const kAmbienteDecisao = ::testing::AddGlobalTestEnvironment(new Ambiente);

// Scripted answers (the default, Yes, when the script ends) and the questions asked.
struct Roteiro {
    std::deque<bool> respostas;
    QStringList perguntas;
    // The returned function points back to this object, so the script must stay alive and in place
    // for as long as the print may ask.
    Pergunta pergunta()
    {
        return [this](const QString& t) {
            perguntas << t;
            if (respostas.empty()) return true;
            const bool r = respostas.front();
            respostas.pop_front();
            return r;
        };
    }
};

// Writes each call down as text in the order received, so one list comparison checks which extras
// ran, how often and with what arguments. The preview flag appears as 1 or 0.
struct Extras : ExtrasImpressao {
    QStringList chamadas;
    void Fiscal(int n) override { chamadas << s("fiscal %1").arg(n); }
    void Relatorio(int n, bool previa) override { chamadas << s("relatorio %1 %2").arg(n).arg(previa); }
    void Etiqueta(int n, const QString& imp) override { chamadas << s("etiqueta %1 %2").arg(n).arg(imp); }
    platform::Interlocutor* quemBoletos = nullptr;  // who the slips would have told
    void Boletos(QSqlDatabase, int n) override
    {
        chamadas << s("boletos %1").arg(n);
        quemBoletos = contexto.quem;
    }
};

}  // namespace

TEST(DecidirImpressao, SettingsAnswersAndReentry)
{
    // `passos` is compared in order, while `perguntas` is just how many questions were asked. The
    // settings of a case go on top of those of `ajustes()`, so a case that names no printer uses
    // "04 - Generica" with one copy.
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> venda;
        std::vector<std::pair<const char*, const char*>> ajustes;
        bool previa, reentrada;
        std::deque<bool> respostas;
        std::vector<P> passos;
        int perguntas;
    };
    // Some cases worth tracing: with three copies and the question on, a No to the second copy
    // ends them all, so one receipt comes out and the third is not asked about. Zero copies give
    // no receipt and no missing-printer notice. The slips do not depend on the receipt: they are
    // still offered after a refused print and after the missing-printer notice.
    const std::vector<Caso> casos = {
        {"texto, 3 vias, a segunda recusada", {{"np", "P"}, {"tipo", "V"}},
         {{"imprimir_automaticamente", "true"}, {"numero_vias", "3"}, {"pergunta_imprimir_segunda_via", "true"}}, false, false,
         {false}, {P::ReciboTexto}, 1},
        {"texto, 3 vias sem pergunta", {{"np", "P"}, {"tipo", "V"}}, {{"imprimir_automaticamente", "true"}, {"numero_vias", "3"}},
         false, false, {}, {P::ReciboTexto, P::ReciboTexto, P::ReciboTexto}, 0},
        {"relatorio 01", {{"np", "P"}, {"tipo", "P"}},
         {{"imprimir_automaticamente", "true"}, {"impressora", "01"}, {"numero_vias", "2"}}, false, false, {},
         {P::Relatorio, P::Relatorio}, 0},
        {"00: sem recibo, extras e boletos", {{"np", "P"}, {"tipo", "V"}, {"boleto", "S"}},
         {{"imprimir_automaticamente", "true"}, {"impressora", "00"}, {"imprimir_etiqueta", "S"},
          {"imprimir_departamento", "true"}},
         false, false, {true, true}, {P::Etiqueta, P::Departamentos, P::Boletos}, 2},
        {"02: sem recibo, romaneio perguntado", {{"np", "P"}, {"tipo", "V"}},
         {{"imprimir_automaticamente", "true"}, {"impressora", "02"}}, false, false, {true}, {P::Romaneio}, 1},
        {"vias 0", {{"np", "P"}, {"tipo", "V"}}, {{"imprimir_automaticamente", "true"}, {"numero_vias", "0"}}, false, false,
         {}, {}, 0},
        {"fiscal sem segunda via, previa depois", {{"np", "S"}, {"tipo", "V"}},
         {{"imprimir_automaticamente_fiscal", "true"}, {"mostrar_preview_apos_impressao_cupom", "true"}}, false, false, {},
         {P::Fiscal, P::Previa}, 0},
        {"a previa nao se repete", {{"np", "S"}, {"tipo", "V"}},
         {{"imprimir_automaticamente_fiscal", "true"}, {"mostrar_preview_apos_impressao_cupom", "true"}}, true, true, {},
         {P::Relatorio}, 0},
        {"previa em 00", {{"np", "S"}, {"tipo", "V"}}, {{"imprimir_automaticamente_fiscal", "true"}, {"impressora", "00"}},
         true, false, {}, {}, 0},
        {"fiscal com segunda via", {{"np", "N"}, {"tipo", "V"}},
         {{"imprimir_automaticamente_fiscal", "true"}, {"segunda_via_pedido", "true"}}, false, false, {},
         {P::Fiscal, P::ReciboTexto}, 0},
        {"pergunta recusada, boletos ainda", {{"np", "P"}, {"tipo", "P"}, {"boleto", "S"}}, {}, false, false, {false, true},
         {P::Boletos}, 2},
        {"tipo desconhecido: nada, sem pergunta", {{"np", "P"}, {"tipo", "X"}}, {}, false, false, {}, {}, 0},
        {"automatico nao fiscal nao vale para fiscal", {{"np", "N"}, {"tipo", "V"}}, {{"imprimir_automaticamente", "true"}},
         false, false, {false}, {}, 1},
        {"nenhuma impressora escolhida: o aviso no lugar das vias, boletos ainda",
         {{"np", "P"}, {"tipo", "P"}, {"boleto", "S"}}, {{"impressora", ""}, {"numero_vias", "2"}}, false, false,
         {true, true}, {P::SemImpressora, P::Boletos}, 2},
        {"impressora desconhecida: o aviso", {{"np", "P"}, {"tipo", "V"}},
         {{"imprimir_automaticamente", "true"}, {"impressora", "9"}}, false, false, {}, {P::SemImpressora}, 0},
        {"05 e 06 escolhidas: nada, sem aviso", {{"np", "P"}, {"tipo", "V"}},
         {{"imprimir_automaticamente", "true"}, {"impressora", "05 - Lx-300"}}, false, false, {}, {}, 0},
        {"previa sem impressora escolhida: o relatorio", {{"np", "S"}, {"tipo", "V"}},
         {{"imprimir_automaticamente_fiscal", "true"}, {"impressora", ""}}, true, false, {}, {P::Relatorio}, 0},
        {"sem impressora e 0 vias: nada", {{"np", "P"}, {"tipo", "V"}},
         {{"imprimir_automaticamente", "true"}, {"impressora", ""}, {"numero_vias", "0"}}, false, false, {}, {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Registro venda;
        for (auto [k, v] : c.venda) venda.Definir(s(k), s(v));
        // Marks the sale as posted in every case, which is why `encontrada` is expected
        // throughout; the sale marked "E" is tried after the loop.
        venda.Definir(s("lancado"), s("S"));
        AjustesImpressao a = ajustes();
        for (auto [k, v] : c.ajustes) a.venda.Definir(s(k), s(v));
        // A copy of the answers, because the script removes each one as it is used.
        Roteiro r{c.respostas, {}};
        // only the case about it has delivery-list rows
        const bool romaneio = c.passos == std::vector<P>{P::Romaneio};
        const DecisaoImpressao d = DecidirImpressao(venda, a, c.previa, c.reentrada, romaneio, r.pergunta());
        EXPECT_TRUE(d.encontrada);
        EXPECT_EQ(d.passos, c.passos);
        // On a mismatch the questions themselves are printed, which tells more than the count.
        EXPECT_EQ(r.perguntas.size(), c.perguntas) << r.perguntas.join(u'|').toStdString();
    }
    Roteiro r;
    // A sale marked "E" counts as not found, and the decision stops before asking anything.
    EXPECT_FALSE(DecidirImpressao(linha({{"lancado", "E"}, {"tipo", "V"}}), ajustes(), false, false, true, r.pergunta()).encontrada);
    EXPECT_TRUE(r.perguntas.isEmpty());
}

// "Deseja imprimir a venda?" with Yes or No as its default button, by the sale's kind and the shop's
// choice for that kind; a row without the column keeps Yes. The answer of each button decides.
TEST(DecidirImpressao, BotaoPadraoDaPerguntaPorTipoDeVenda)
{
    struct Caso {
        const char* tipo;
        const char* vista;   // pergunta_botao_imprimir_vista ("" : the column missing)
        const char* prazo;   // pergunta_botao_imprimir_prazo
        bool comSim;
    };
    // The setting of the other kind of sale must not matter: a "V" sale without its own column
    // keeps Yes although the credit setting says "N", and the last row checks the same the other
    // way round.
    const Caso casos[] = {
        {"V", "S", "S", true}, {"V", "N", "S", false}, {"V", "", "N", true},
        {"P", "S", "S", true}, {"P", "S", "N", false}, {"P", "N", "", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " vista=" + c.vista + " prazo=" + c.prazo);
        Registro venda;
        venda.Definir(s("np"), s("P"));
        venda.Definir(s("tipo"), s(c.tipo));
        venda.Definir(s("lancado"), s("S"));
        AjustesImpressao a = ajustes();
        // An empty string in the table leaves the column out of the record altogether, which is a
        // different case from a column holding an empty value.
        if (*c.vista) a.venda.Definir(s("pergunta_botao_imprimir_vista"), s(c.vista));
        if (*c.prazo) a.venda.Definir(s("pergunta_botao_imprimir_prazo"), s(c.prazo));
        EXPECT_EQ(PerguntaImprimirComSim(venda, a), c.comSim);
        // asked through the question of its default button; No there prints nothing
        Roteiro sim{{false}, {}}, nao{{false}, {}};
        const DecisaoImpressao d = DecidirImpressao(venda, a, false, false, false, sim.pergunta(), nao.pergunta());
        // Together with the next check, this proves that the question was asked once, through one
        // of the two functions and not both.
        EXPECT_EQ(sim.perguntas.size(), c.comSim ? 1 : 0);
        EXPECT_EQ(nao.perguntas, c.comSim ? QStringList() : QStringList{s("Deseja imprimir a venda?")});
        EXPECT_TRUE(d.passos.empty());
    }
}

TEST(ImpressoraVenda, JobsOfAPostedSaleAndThePreviewOnce)
{
    // Declared before the print object so that the printers are still set while it works.
    Impressoras imp;
    platform::ScriptedMessageBox caixas;
    // Two copies, printed without asking, on "Balcao" instead of the start-up printer, with the
    // preview afterwards.
    ajustesEstacao({{"impressora", "04"}, {"numero_vias", "2"}, {"imprimir_automaticamente", "true"},
                    {"seta_impressora_padrao", "true"}, {"outra_impressora", "Balcao"},
                    {"mostrar_preview_apos_impressao_cupom", "true"}});
    produto(9001, "CAFE", false);
    const int n = novaVenda({{"np", "P"}, {"tipo", "V"}, {"lancado", "S"}, {"total", "20"}, {"dinheiro", "20"}});
    item(n, 9001, "2");
    Extras extras;
    Roteiro r;
    ImpressoraVenda iv(conexao(), 1, &extras, r.pergunta());
    EXPECT_TRUE(iv.Imprimir(n, false, false));
    const auto jobs = imp.captura.jobs();
    // Stops the test here on another count, since both jobs are indexed below.
    ASSERT_EQ(jobs.size(), 2u);
    for (const auto& j : jobs) {
        EXPECT_EQ(j.printer, s("Balcao"));
        EXPECT_TRUE(j.data.contains("CAFE"));
    }
    // The copies must be identical byte for byte.
    EXPECT_EQ(jobs[0].data, jobs[1].data);
    // the preview once, both copies through the report
    EXPECT_EQ(extras.chamadas, (QStringList{s("relatorio %1 1").arg(n), s("relatorio %1 1").arg(n)}));
    // The printer was switched to "Balcao" for the jobs and must be back at the start-up one
    // afterwards, or later prints would go to the wrong place.
    EXPECT_EQ(platform::Printers::current(), s("Recibo"));

    // marked 'E': silent; missing: the warning
    const int e = novaVenda({{"np", "P"}, {"tipo", "V"}, {"lancado", "E"}});
    // Both refusals return false, but just the missing sale opens a box; the counts before and
    // after tell them apart.
    EXPECT_FALSE(iv.Imprimir(e, false, false));
    EXPECT_EQ(caixas.count(), 0);
    EXPECT_FALSE(iv.Imprimir(987654, false, false));
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, s("Venda de nº 987654 não foi localizada, verifique!"));
}

// A new station has no receipt printer: a Yes to the print tells where to choose one instead of
// printing nothing without a word; the slips still follow.
TEST(ImpressoraVenda, NenhumaImpressoraEscolhidaDizOndeEscolher)
{
    Impressoras imp;
    platform::ScriptedMessageBox caixas;
    // No printer is named, so the recreated row keeps its column default, and the print has to
    // treat that as none chosen.
    ajustesEstacao({{"numero_vias", "1"}});
    produto(9001, "CAFE", false);
    const int n = novaVenda({{"np", "P"}, {"tipo", "P"}, {"lancado", "S"}, {"total", "20"}, {"boleto", "S"}});
    item(n, 9001, "2");
    Extras extras;
    // With no scripted answers each question gets a Yes.
    Roteiro r;
    ImpressoraVenda iv(conexao(), 1, &extras, r.pergunta());
    // True here does not mean that a receipt came out: the sale was found and handled, while the
    // printer captured nothing.
    EXPECT_TRUE(iv.Imprimir(n, false, false));
    // The print is asked about before the slips.
    EXPECT_EQ(r.perguntas, (QStringList{s("Deseja imprimir a venda?"), s("Deseja imprimir o(s) Boleto(s) ?")}));
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, MensagemSemImpressoraVenda());
    EXPECT_TRUE(caixas.last().text.contains(s("\"Venda 02\"")));
    EXPECT_TRUE(imp.captura.jobs().empty());
    EXPECT_EQ(extras.chamadas, (QStringList{s("boletos %1").arg(n)}));
}

// Handed an interlocutor and no questions of its own, the print asks and tells it (a script here, no
// box at all): "Deseja imprimir a venda?" keeps its default button by the sale's kind, and what was
// answered decides the prints.
TEST(ImpressoraVenda, PerguntasEAvisosPeloInterlocutor)
{
    using Tipo = platform::Interlocutor::Tipo;
    Impressoras imp;
    ajustesEstacao({{"numero_vias", "1"}, {"pergunta_botao_imprimir_prazo", "N"}});
    produto(9001, "CAFE", false);
    // The expected exchange is a list of kind and text, so a notice shown as a question, or the
    // other way round, fails too.
    const std::pair<Tipo, QString> venda{Tipo::Pergunta, s("Deseja imprimir a venda?")},
        boletos{Tipo::Pergunta, s("Deseja imprimir o(s) Boleto(s) ?")}, semImpressora{Tipo::Alerta, MensagemSemImpressoraVenda()};
    struct Caso {
        const char* tipo;
        std::vector<bool> respostas;  // none: each question's default button
        std::vector<std::pair<Tipo, QString>> falas;
        bool boletos;
    };
    // In the first case the credit sale takes its default No for the print, and the slips question
    // defaults to Yes, so the slips still come out. In the second, Yes then No gives the
    // missing-printer alert and no slips. The alert comes after both questions because everything
    // is asked before the first step runs.
    const Caso casos[] = {
        {"P", {}, {venda, boletos}, true},                         // No by default for a sale on credit
        {"V", {true, false}, {venda, boletos, semImpressora}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        const int n = novaVenda({{"np", "P"}, {"tipo", c.tipo}, {"lancado", "S"}, {"total", "20"}, {"boleto", "S"}});
        item(n, 9001, "2");
        Extras extras;
        platform::InterlocutorRoteiro quem;
        for (bool r : c.respostas) quem.responder(r);
        ImpressoraVenda iv(conexao(), 1, &extras);
        // Has to come before `Imprimir`, which asks and tells through whoever is set at that
        // point.
        iv.usarInterlocutor(quem);
        EXPECT_TRUE(iv.Imprimir(n, false, false));
        std::vector<std::pair<Tipo, QString>> falas;
        for (const auto& f : quem.falas()) falas.emplace_back(f.tipo, f.texto);
        EXPECT_EQ(falas, c.falas);
        EXPECT_EQ(extras.chamadas, c.boletos ? QStringList{s("boletos %1").arg(n)} : QStringList());
        // Compared by address: it must be this very object, not one that behaves alike.
        if (c.boletos) EXPECT_EQ(extras.quemBoletos, &quem);  // the slips tell the print's interlocutor too
    }
    platform::InterlocutorRoteiro quem;
    // Built without extras; the missing sale is reported before they would be needed.
    ImpressoraVenda iv(conexao(), 1);
    iv.usarInterlocutor(quem);
    EXPECT_FALSE(iv.Imprimir(987654, false, false));
    EXPECT_EQ(quem.textos(Tipo::Alerta), std::vector<QString>{s("Venda de nº 987654 não foi localizada, verifique!")});
    // Covers the two sales above as well, since the capture was not cleared in between.
    EXPECT_TRUE(imp.captura.jobs().empty());
}

// A sale with no items for the call tickets says so to the interlocutor handed, and prints nothing.
TEST(Chamadas, SemItensDizAoInterlocutor)
{
    Impressoras imp;
    const int n = novaVenda({{"np", "P"}, {"tipo", "V"}, {"lancado", "S"}});
    platform::InterlocutorRoteiro quem;
    // The call tickets are switched on here, so the false comes from the missing items and not
    // from the setting.
    EXPECT_FALSE(ImprimirCozinha(conexao(), n, ajustes({{"imprimir_chamada", "true"}}), quem));
    EXPECT_EQ(quem.textos(platform::Interlocutor::Tipo::Alerta), std::vector<QString>{s("Nenhum item para impressão!")});
    EXPECT_TRUE(imp.captura.jobs().empty());
}

TEST(Chamadas, NumbersOfTheDayTicketsTwiceAndTwoStationsAtOnce)
{
    Impressoras imp;
    // Empties the counter so that the numbers below can be exact.
    sql(s("DELETE FROM chamada"));
    EXPECT_EQ(GerarChamadaItens(conexao()), 1);
    EXPECT_EQ(GerarChamadaItens(conexao()), 2);
    // Two numbers were drawn but there is one row: the counter is updated in place instead of
    // gaining a row per number.
    EXPECT_EQ(valor(s("SELECT COUNT(*) FROM chamada")).toInt(), 1);

    produto(9101, "X-BURGUER", true);
    produto(9102, "REFRIGERANTE", false);
    produto(9103, "INATIVO", false, 0, false);
    const int n = novaVenda({{"np", "P"}, {"tipo", "V"}, {"lancado", "S"}, {"codigo_vendedor", "3"}, {"nome_vendedor", "JOAO"}});
    // The order matters. A product without its own call comes first, before any number has been
    // printed; the flagged product appears twice, to draw two numbers; the inactive one stands
    // between them and must be skipped.
    for (qint64 p : {9102, 9101, 9102, 9103, 9101}) item(n, p, "1");
    AjustesImpressao a = ajustes({{"imprimir_chamada", "true"}, {"seta_impressora_padrao", "true"},
                                  {"outra_impressora", "Cozinha"}});
    EXPECT_TRUE(ImprimirCozinha(conexao(), n, a));
    const auto jobs = imp.captura.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    // The second ticket repeats the first, numbers included, instead of drawing new ones.
    EXPECT_EQ(jobs[0].data, jobs[1].data);
    EXPECT_EQ(jobs[0].printer, s("Cozinha"));
    EXPECT_EQ(jobs[0].title, s("Impressão chamadas itens"));
    const QByteArray d = jobs[0].data;
    EXPECT_EQ(d.count("Senha "), 2);
    // Numbers 1 and 2 were drawn above, so the flagged items get 3 and 4. The number is padded to
    // 28 columns: one digit and 27 spaces. An extra draw earlier in the test would shift both.
    EXPECT_TRUE(d.contains("\r\n3" + QByteArray(27, ' ') + "\r\nX-BURGUER"));
    EXPECT_TRUE(d.contains("\r\n4" + QByteArray(27, ' ') + "\r\nX-BURGUER"));
    EXPECT_EQ(d.count("REFRIGERANTE"), 2);
    EXPECT_FALSE(d.contains("INATIVO"));
    EXPECT_LT(d.indexOf("REFRIGERANTE"), d.indexOf("Senha "));  // before the first flagged item: no header

    // off: nothing printed, no number drawn
    imp.captura.clear();
    // Without `imprimir_chamada` in the settings the function returns before drawing.
    EXPECT_FALSE(ImprimirCozinha(conexao(), n, ajustes()));
    EXPECT_TRUE(imp.captura.jobs().empty());
    // The print used 3 and 4, once for both copies, and the call with the setting off used none,
    // so 5 is next.
    EXPECT_EQ(GerarChamadaItens(conexao()), 5);

    // two stations drawing at once never get one number
    std::set<int> numeros;
    // Guards the set alone. Numbers are drawn outside the lock, so the threads really compete in
    // the database.
    std::mutex m;
    std::vector<std::thread> ts;
    for (int e = 0; e < 4; ++e)
        ts.emplace_back([&, e] {
            // Each thread opens its own connection under its own name, because a Qt connection may
            // not be used from another thread. `e` is captured by value, as the loop changes it
            // while the threads start.
            QSqlDatabase db = qvrtest::openConnection(s("chamada%1").arg(e));
            for (int i = 0; i < 25; ++i) {
                const int x = GerarChamadaItens(db);
                std::lock_guard<std::mutex> g(m);
                numeros.insert(x);
            }
        });
    // All threads must have ended before the set is read without the lock.
    for (auto& t : ts) t.join();
    // 4 threads times 25 draws give 100 different numbers. As 5 was the last one before them,
    // ending at 105 also proves that none was skipped.
    EXPECT_EQ(numeros.size(), 100u);
    EXPECT_EQ(*numeros.rbegin(), 105);
}

TEST(Departamentos, OneTicketPerDepartmentWithItemsOnItsPrinter)
{
    Impressoras imp;
    // Department 1 has a printer but no items in this sale, so it gets no ticket. The row of
    // station 2 sends department 2 to "Recibo" and must be ignored by station 1.
    sql(s("DELETE FROM parametros_departamentos; INSERT INTO parametros_departamentos (estacao, codigo_departamento, "
          "impressora) VALUES (1, 1, 'Cozinha'), (1, 2, 'Bar'), (2, 2, 'Recibo')"));
    produto(9201, "SUCO DE UVA", false, 2);
    produto(9202, "CERVEJA", false, 2);
    const int n = novaVenda({{"np", "P"}, {"tipo", "V"}, {"lancado", "S"}, {"obs1", "SEM GELO"}, {"sequencia_dia", "12"}});
    item(n, 9201, "2");
    item(n, 9202, "1");
    AjustesImpressao a = ajustes({{"imprimir_departamento", "true"}, {"imprimir_senha_para_retirada", "true"}});
    // Loads the whole sale row, because the ticket also prints columns such as `obs1` and
    // `sequencia_dia`.
    const Registro venda = Registro::Primeiro(conexao(), s("SELECT * FROM vendas1 WHERE numero = $1::integer"), {QString::number(n)});
    ImprimirDepartamentos(conexao(), venda, a, 1);
    const auto jobs = imp.captura.jobs();
    // Both products belong to department 2, so they share a single ticket.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].printer, s("Bar"));
    EXPECT_EQ(jobs[0].title, s("Impressão de departamento"));
    EXPECT_TRUE(jobs[0].data.contains("SUCO DE UVA"));
    EXPECT_TRUE(jobs[0].data.contains("CERVEJA"));
    // The escape is the raw Latin-1 byte of the section sign as sent to the printer. The space
    // after it also ends the escape; a hexadecimal digit there would be read as part of it.
    EXPECT_TRUE(jobs[0].data.contains("N\xA7 Senha: 12"));
    EXPECT_TRUE(jobs[0].data.contains("SEM GELO"));
}

TEST(ImpressoraVenda, ToolWritesTheJobsIntoAFolder)
{
    // The settings must be in the database, as the program reads them from its own process and the
    // capture used by the other tests cannot see its jobs.
    ajustesEstacao({{"impressora", "04"}, {"numero_vias", "1"}, {"imprimir_automaticamente", "true"},
                    {"seta_impressora_padrao", "true"}, {"outra_impressora", "Balcao"}});
    produto(9301, "FEIJAO 1KG", false);
    const int n = novaVenda({{"np", "P"}, {"tipo", "V"}, {"lancado", "S"}, {"total", "8"}, {"dinheiro", "8"}});
    item(n, 9301, "1");
    QTemporaryDir pasta;
    QString erro;
    // The program's error output is added to the message, since an exit code alone says little.
    EXPECT_EQ(imprimirPelaFerramenta(n, pasta.path(), &erro), 0) << erro.toStdString();
    // Each printer gets a folder with its name, holding one file per job.
    const QStringList jobs = QDir(pasta.filePath(s("Balcao"))).entryList(QDir::Files);
    ASSERT_EQ(jobs.size(), 1);
    QFile f(QDir(pasta.filePath(s("Balcao"))).filePath(jobs[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("FEIJAO 1KG"));
}

// What the program hands a sale screen: the posting's slip component and print, and the reprint of
// the station's last sale, both printing through the same extras.
TEST(PosVenda, PostingGetsItsSlipComponentAndPrintAndTheLastSaleReprints)
{
    Impressoras imp;
    ajustesEstacao({{"impressora", "04"}, {"numero_vias", "1"}, {"imprimir_automaticamente", "true"}});
    produto(9501, "MACARRAO", false);
    const int n = novaVenda({{"np", "P"}, {"tipo", "V"}, {"lancado", "S"}, {"total", "10"}, {"dinheiro", "10"}});
    item(n, 9501, "1");
    // Keeps the slip component and the extras that both prints below use, so it has to live
    // through the whole test.
    PosVenda pos;
    PedidoLancamento p;
    p.estacao = 1;
    // Fills the request in place: before the call it carries just the station.
    pos.Completar(conexao(), p);
    // Fatal checks, because `impressao` is dereferenced below.
    ASSERT_NE(p.boletos, nullptr);
    ASSERT_NE(p.impressao, nullptr);
    // The posting and the print must work on one slip component; with two, whatever the posting
    // put into its own would not reach the print.
    EXPECT_EQ(pos.Extras().componenteBoletos, static_cast<const void*>(p.boletos));
    p.impressao->Imprimir(n);
    ASSERT_EQ(imp.captura.jobs().size(), 1u);
    EXPECT_TRUE(imp.captura.jobs()[0].data.contains("MACARRAO"));
    // The sale just created is the station's latest, so the reprint must find it by itself and,
    // with the clock fixed, give the same bytes as the first print.
    pos.ImprimirUltimaVenda(conexao(), 1);
    ASSERT_EQ(imp.captura.jobs().size(), 2u);
    EXPECT_EQ(imp.captura.jobs()[1].data, imp.captura.jobs()[0].data);
}
