// The desk's calls on the worker: a desk of its own built on the worker thread (connections and
// component), the caller's event loop running while the authority is slow to answer, a second task
// refused meanwhile, the desk's window behind its waiting panel; the answer recorded once.

#include "gerencia_fixture.h"

#include "invoicing/nfe/trabalhador_nfe.h"
#include "invoicing/nfe/ui/frm_gerenciar_nfe.h"
#include "invoicing/nfe/ui/painel_espera_nfe.h"
#include "platform/messagebox.h"

#include <QPushButton>
#include <QSqlDatabase>
#include <QThread>
#include <QTimer>

#include <chrono>

namespace {

using nfedesk::ResultadoNFe;
using nfedesk::TransmissaoNFe;
using qvrtest::Roteiro;

// What the worker's desk holds, freed on the worker thread.
struct GerenciaDoTrabalhadorTeste {
    // Members are destroyed in reverse order of declaration, so the desk, which is built on
    // references to the other two, must stay last.
    std::unique_ptr<RIDOzNFe> nfe;
    std::unique_ptr<nfedesk::DiarioOperacoes> diario;
    std::unique_ptr<TransmissaoNFe> gerencia;
    // The desk and the journal go first because each was given a QSqlDatabase handle, and Qt warns
    // and breaks queries if a connection is removed while a handle to it is alive. A connection
    // also belongs to the thread that opened it.
    ~GerenciaDoTrabalhadorTeste()
    {
        gerencia.reset();
        diario.reset();
        for (const char *nome : {"gerencia_nfe_trabalhador", "gerencia_nfe_trabalhador_diario"}) {
            // Passing false fetches the connection without opening it. The temporary handle dies
            // at the end of this statement, before the removal below.
            QSqlDatabase::database(QLatin1String(nome), false).close();
            QSqlDatabase::removeDatabase(QLatin1String(nome));
        }
    }
};

class GerenciaNFeTrabalhador : public gerenciatest::Gerencia {
protected:
    // The returned callable captures this, so the fixture must outlive any worker given it.
    // Everything it builds is created on the thread that calls it, with connection names of its
    // own.
    nfedesk::TrabalhadorNFe::Fabrica fabrica()
    {
        return [this] {
            threadDaGerencia = QThread::currentThread();
            auto h = std::make_shared<GerenciaDoTrabalhadorTeste>();
            h->nfe = std::make_unique<RIDOzNFe>();
            configurar(*h->nfe, moNFe);
            h->diario = std::make_unique<nfedesk::DiarioOperacoes>(
                qvrtest::openConnection(QStringLiteral("gerencia_nfe_trabalhador_diario")), 1, QStringLiteral("TESTE"));
            h->gerencia = std::make_unique<TransmissaoNFe>(qvrtest::openConnection(QStringLiteral("gerencia_nfe_trabalhador")),
                                                       *h->diario, *h->nfe, nfedesk::LojaNFe{1},
                                                       UFuncoesProdutos::Sessao{QStringLiteral("TESTE"), 1, QStringLiteral("NFe")});
            // The aliasing constructor points at the desk but shares ownership of the whole
            // holder, so releasing the last copy runs the holder's destructor, not just the
            // desk's.
            return std::shared_ptr<TransmissaoNFe>(h, h->gerencia.get());
        };
    }
    // At 600 ms against the tests' 10 ms timer, dozens of ticks can fall inside one call, enough
    // to observe the busy state.
    void atrasarAutorizacao()
    {
        Roteiro lento;
        lento.servico = "autorizacao";
        lento.tipo = Roteiro::Tipo::Atrasar;
        lento.atraso = std::chrono::milliseconds(600);
        aut->roteiro(lento);
    }
    // Null until the factory has run.
    QThread *threadDaGerencia = nullptr;
};

TEST_F(GerenciaNFeTrabalhador, ChamadaNoTrabalhadorComOLacoDoChamadorVivo)
{
    const QString chave = gerada(4301, 1, 43014301);
    atrasarAutorizacao();
    nfedesk::TrabalhadorNFe t(fabrica());
    int voltas = 0;
    int recusadas = 0;
    std::vector<bool> estados;
    // Set before the first call, so that both changes of state are caught.
    t.aoMudar = [&](bool ocupado) { estados.push_back(ocupado); };
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        ++voltas;
        // Ocupado is tested first so that a tick on an idle worker does not start the empty task
        // for real.
        if (t.Ocupado() && !t.Executar([](TransmissaoNFe &) {}))
            ++recusadas;
    });
    relogio.start(10);
    const auto r = t.Executar<ResultadoNFe>([](TransmissaoNFe &m) { return m.Transmitir(4301); });
    relogio.stop();
    ASSERT_TRUE(r);
    ASSERT_EQ(r->tipo, ResultadoNFe::Tipo::Autorizada) << qPrintable(r->mensagem);
    EXPECT_NE(threadDaGerencia, QThread::currentThread());
    EXPECT_GT(voltas, 0);
    EXPECT_GT(recusadas, 0);
    // The refused attempts add no entries: one change to busy and one back, however many ticks
    // were turned away.
    EXPECT_EQ(estados, (std::vector<bool>{true, false}));
    EXPECT_FALSE(t.Ocupado());
    conferirAutorizada(4301, 1, chave);

    // what a task raises reaches the caller
    EXPECT_THROW(t.Executar([](TransmissaoNFe &) { throw std::runtime_error("falhou"); }), std::runtime_error);
    // A task that throws must still free the worker.
    EXPECT_FALSE(t.Ocupado());
}

TEST_F(GerenciaNFeTrabalhador, JanelaTransmiteAtrasDoPainel)
{
    const QString chave = gerada(4302, 1, 43024302);
    atrasarAutorizacao();
    platform::ScriptedMessageBox caixas;
    auto m = gerencia(*nfe);
    nfedesk::TrabalhadorNFe t(fabrica());
    // Declared after the desk and the worker it is given, so the window is destroyed before them.
    nfedesk::TFrmGerenciarNFE janela(m, nfedesk::ListaNFe(db, nfedesk::LojaNFe{1}),
                                     nfedesk::ParametrosGerenciaNFe{1, cnpj, 35});
    janela.SetTrabalhador(&t);
    // the panel follows the worker itself
    EXPECT_TRUE(static_cast<bool>(t.aoMudar));
    janela.SetPeriodo(QDate::currentDate().addDays(-1), QDate::currentDate());
    janela.Grade()->setCurrentCell(0, 0);
    bool painelVisto = false;
    bool botaoDesligado = false;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (t.Ocupado()) {
            // Both flags latch, since one busy tick is enough. isHidden reads the panel's own
            // state, whereas isVisible would also be false while the parent window is not shown.
            painelVisto = painelVisto || !janela.Espera()->isHidden();
            botaoDesligado = botaoDesligado || !janela.Botao(nfedesk::bTransmitir)->isEnabled();
        }
    });
    relogio.start(10);
    // click() runs the connected slots before returning, so the outcome can be checked straight
    // after it.
    janela.Botao(nfedesk::bTransmitir)->click();
    relogio.stop();
    EXPECT_TRUE(painelVisto);
    EXPECT_TRUE(botaoDesligado);
    EXPECT_TRUE(janela.Espera()->isHidden());
    EXPECT_EQ(janela.Espera()->Texto(), QStringLiteral("Aguarde Transmitindo..."));
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nota Fiscal Transmitida com Sucesso"));
    conferirAutorizada(4302, 1, chave);
    // The row shows the new status without the test setting the period again.
    EXPECT_EQ(janela.Grade()->item(0, 5)->text(), nfedesk::kStatusAutorizada);
    EXPECT_TRUE(janela.Botao(nfedesk::bCancelar)->isEnabled());
}

} // namespace
