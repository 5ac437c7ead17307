// Events through the send journal: the signed event kept before it leaves, the procEventoNFe kept
// as soon as it is answered whatever the saving settings, a processed entry answering a second send
// without a request, and a lost answer settled by the consultation instead of a second event.

#include "componente_fixture.h"

#include <QDir>
#include <QFile>

using namespace comptest;
using qvrtest::Roteiro;

namespace {

class EventosNoDiario : public Componente {
protected:
    QString autorizada()
    {
        NotaFiscal &n = adicionar(*nfe, 6001);
        EXPECT_TRUE(nfe->Enviar(1, false, true, false));
        const QString chave = n.NumID();
        nfe->FecharPendente(chave);
        nfe->NotasFiscais().Clear();
        return chave;
    }
    void cce(const QString &chave, int seq)
    {
        nfe->CartaCorrecao().CCe.Evento.Clear();
        TInfEvento &e = nfe->CartaCorrecao().CCe.Evento.New().InfEvento;
        e.chNFe = chave;
        e.CNPJ = QStringLiteral("12345678000195");
        e.tpEvento = teCCe;
        e.nSeqEvento = seq;
        e.dhEvento = TDateTime::now();
        e.detEvento.xCorrecao = QStringLiteral("Correcao do endereco de entrega %1").arg(seq);
        e.detEvento.SetxCondUso(QString());
    }
    QString pasta() { return nfe->DiarioEventos().Pasta(); }
    QStringList arquivos() { return QDir(pasta()).entryList(QDir::Files); }
};

TEST_F(EventosNoDiario, RegistradoFicaNoDiarioEAtendeOReenvio)
{
    const QString chave = autorizada();
    const QString id = QStringLiteral("110110") + chave + QStringLiteral("01");
    cce(chave, 1);
    ASSERT_TRUE(nfe->EnviarCartaCorrecao(1));
    EXPECT_EQ(nfe->EventoNFe().Evento[0].RetInfEvento.cStat, 135);
    const QString protocolo = nfe->EventoNFe().Evento[0].RetInfEvento.nProt;
    // nothing saved by the settings, the journal keeps both files
    TEntradaDiario e;
    ASSERT_TRUE(nfe->DiarioEventos().Ler(id, e));
    EXPECT_TRUE(e.Processada());
    EXPECT_FALSE(nfe->DiarioEventos().XMLEnviado(id).isEmpty());
    const QByteArray proc = nfe->DiarioEventos().ProcEvento(id);
    EXPECT_EQ(comptest::errosEsquema(proc, QStringLiteral("procCCeNFe_v1.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(proc, QStringLiteral("infEvento")), QString());

    // the same event again: answered from the journal, nothing sent
    aut->limparPedidos();
    cce(chave, 1);
    ASSERT_TRUE(nfe->EnviarCartaCorrecao(2));
    EXPECT_EQ(aut->pedidos().size(), 0u);
    const TRetInfEvento &r = nfe->EventoNFe().Evento[0].RetInfEvento;
    EXPECT_EQ(r.cStat, 135);
    EXPECT_EQ(r.nProt, protocolo);
    EXPECT_EQ(r.XML, proc);

    // the caller keeps it: the entry closes
    nfe->FecharEvento(id);
    EXPECT_FALSE(nfe->DiarioEventos().Ler(id, e));
    EXPECT_TRUE(arquivos().filter(id).isEmpty());
}

TEST_F(EventosNoDiario, RespostaPerdidaConsultadaSemSegundoEvento)
{
    const QString chave = autorizada();
    const QString id = QStringLiteral("110110") + chave + QStringLiteral("01");
    Roteiro r;
    r.tipo = Roteiro::Tipo::ResetDepois; // registered, the answer never arrives
    r.servico = "evento";
    aut->roteiro(r);
    cce(chave, 1);
    EXPECT_FALSE(falha([&] { nfe->EnviarCartaCorrecao(3); }).isEmpty());
    TEntradaDiario e;
    ASSERT_TRUE(nfe->DiarioEventos().Ler(id, e));
    EXPECT_EQ(e.Estado, kEstadoEnviando);
    EXPECT_FALSE(e.Digest.isEmpty());

    nfe->Configuracoes().Arquivos().Salvar = true;
    nfe->Configuracoes().Arquivos().PathEvento = dir.filePath(QStringLiteral("eventos"));
    cce(chave, 1);
    ASSERT_TRUE(nfe->EnviarCartaCorrecao(4));
    EXPECT_EQ(aut->pedidosDe("evento"), 1);
    EXPECT_EQ(aut->pedidosDe("consulta"), 1);
    const TRetInfEvento &ret = nfe->EventoNFe().Evento[0].RetInfEvento;
    EXPECT_EQ(ret.cStat, 135);
    EXPECT_FALSE(ret.nProt.isEmpty());
    const QByteArray proc = [&] {
        QFile f(ret.NomeArquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_EQ(comptest::errosEsquema(proc, QStringLiteral("procCCeNFe_v1.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(proc, QStringLiteral("infEvento")), QString());
    // saved in the event folder: the entry is closed
    EXPECT_FALSE(nfe->DiarioEventos().Ler(id, e));
}

TEST_F(EventosNoDiario, RecusadoPodeSerReenviado)
{
    const QString chave = autorizada();
    const QString id = QStringLiteral("110110") + chave + QStringLiteral("01");
    Roteiro r;
    r.tipo = Roteiro::Tipo::Rejeitar;
    r.servico = "evento";
    r.cStat = 494;
    r.xMotivo = QStringLiteral("Rejeicao: Chave de Acesso inexistente");
    aut->roteiro(r);
    cce(chave, 1);
    ASSERT_TRUE(nfe->EnviarCartaCorrecao(5));
    EXPECT_EQ(nfe->EventoNFe().Evento[0].RetInfEvento.cStat, 494);
    TEntradaDiario e;
    ASSERT_TRUE(nfe->DiarioEventos().Ler(id, e));
    EXPECT_FALSE(e.Aberta());
    cce(chave, 1);
    ASSERT_TRUE(nfe->EnviarCartaCorrecao(6));
    EXPECT_EQ(nfe->EventoNFe().Evento[0].RetInfEvento.cStat, 135);
    EXPECT_EQ(aut->pedidosDe("evento"), 2);
}

} // namespace
