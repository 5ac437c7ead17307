// The consultation of a stored note (ConsultaNFE) and its window against the loopback authority: an
// authorisation the row lacks recorded with its stock, a cancellation made elsewhere recorded with
// the stock given back and listed among the events, rows of other statuses left without a call, the
// component's time-out raised for the call only.

#include "gerencia_fixture.h"

#include "invoicing/nfe/consulta_nfe.h"
#include "invoicing/nfe/ui/frm_consulta_nfe.h"
#include "platform/messagebox.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

using nfedesk::ConsultaFeita;
using nfedesk::ConsultaNFE;
using nfedesk::ResultadoNFe;

class GerenciaNFeConsulta : public gerenciatest::Gerencia {};

TEST_F(GerenciaNFeConsulta, GeradaAutorizadaNaAutoridadeGravadaComEstoque)
{
    const QString chave = gerada(4201, 2, 42014201);
    gerada(4201, 1, 42024202);
    aut->registrarAutorizada(chave, cnpj, 55, serie, 4201, digest[chave]);
    auto m = gerencia(*nfe, 2);
    const int tempoAntes = nfe->Configuracoes().WebServices().TimeOut();

    const ConsultaFeita f = ConsultaNFE(m, 4201, nfedesk::kTempoConsultaLongaMs);
    ASSERT_TRUE(f.atualizada) << qPrintable(f.mensagem + f.resultado.mensagem);
    EXPECT_EQ(f.resultado.mensagem, QStringLiteral("Dados Atualizados na NFe!"));
    EXPECT_EQ(nfe->Configuracoes().WebServices().TimeOut(), tempoAntes);
    EXPECT_EQ(f.resposta.chave, chave);
    EXPECT_EQ(f.resposta.cStat, 100);
    EXPECT_EQ(f.resposta.protocolo, coluna(4201, 2, QStringLiteral("protocolo_nfe")).toString());
    EXPECT_TRUE(f.resposta.TextoStatus().startsWith(QStringLiteral("100 - "))) << qPrintable(f.resposta.TextoStatus());
    EXPECT_EQ(coluna(4201, 2, QStringLiteral("status")).toString(), nfedesk::kStatusAutorizada);
    EXPECT_EQ(coluna(4201, 2, QStringLiteral("estoque_baixado")).toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna(4201, 1, QStringLiteral("status")).toString(), QStringLiteral("Gerada"));
    EXPECT_EQ(estoque(801), QStringLiteral("8.00"));
    EXPECT_EQ(aut->pedidosDe("autorizacao"), 0);

    // consulted again: the row holds the answer, nothing changes and no stock moves
    const ConsultaFeita g = ConsultaNFE(m, 4201);
    EXPECT_FALSE(g.atualizada);
    EXPECT_EQ(movimentos(), 1);
}

TEST_F(GerenciaNFeConsulta, OutrosStatusSemChamadaEDesconhecidaComMotivo)
{
    gerada(4203, 1, 42034203);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET status = 'Em Digitação' WHERE numero = 4203"), db);
    auto m = gerencia(*nfe);
    const ConsultaFeita f = ConsultaNFE(m, 4203);
    EXPECT_FALSE(f.atualizada);
    EXPECT_TRUE(aut->pedidos().empty());

    // a generated note the authority never received: its code and reason, nothing written
    gerada(4204, 1, 42044204);
    const ConsultaFeita d = ConsultaNFE(m, 4204);
    EXPECT_FALSE(d.atualizada);
    EXPECT_EQ(d.resposta.cStat, 217);
    EXPECT_TRUE(d.mensagem.startsWith(QStringLiteral("217 - "))) << qPrintable(d.mensagem);
    EXPECT_EQ(coluna(4204, 1, QStringLiteral("status")).toString(), QStringLiteral("Gerada"));
    EXPECT_EQ(movimentos(), 0);
}

TEST_F(GerenciaNFeConsulta, JanelaMostraCancelamentoTrazidoEEventos)
{
    gerada(4205, 1, 42054205);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4205).tipo, ResultadoNFe::Tipo::Autorizada);
    const QString chave = coluna(4205, 1, QStringLiteral("chave_nfe")).toString();
    RIDOzNFe outra;
    configurar(outra, moNFe);
    outra.NotasFiscais().LoadFromString(coluna(4205, 1, QStringLiteral("arquivo_transmitido")).toString().toUtf8());
    ASSERT_TRUE(outra.Cancelamento(QStringLiteral("Cancelada por outro programa"), 0));

    platform::ScriptedMessageBox caixas;
    nfedesk::TFrmConsultaNFe janela(4205, chave, [&m] { return std::optional<ConsultaFeita>(ConsultaNFE(m, 4205)); });
    EXPECT_EQ(janela.Numero()->text(), QStringLiteral("4205"));
    janela.Executar();
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Dados Atualizados na NFe!"));
    EXPECT_EQ(coluna(4205, 1, QStringLiteral("cancela")).toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna(4205, 1, QStringLiteral("status")).toString(), nfedesk::kStatusCancelada);
    EXPECT_EQ(estoque(801), QStringLiteral("10.00"));
    // the answer and the events are shown after the recording too
    EXPECT_EQ(janela.Chave()->text(), chave);
    EXPECT_TRUE(janela.Status()->text().startsWith(QStringLiteral("10"))) << qPrintable(janela.Status()->text());
    EXPECT_FALSE(janela.Protocolo()->text().isEmpty());
    EXPECT_TRUE(janela.Eventos()->toPlainText().contains(outra.EventoNFe().Evento[0].RetInfEvento.nProt))
        << qPrintable(janela.Eventos()->toPlainText());
}

} // namespace
