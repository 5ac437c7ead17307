// The protocol consultation against the loopback authority: the authorised document rebuilt as a
// verifying nfeProc, a cancellation by event (the last of two taken), the events saved one file each
// under names checked as digits, the combined document-and-events file, an unknown key, a key not
// loaded and a digest that differs.

#include "componente_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

using namespace comptest;

namespace {

// Authorises documents, registers events on them and then consults their keys, comparing what the
// consultation object reports with what happens to the loaded document and to the saved files. The
// fixture's helpers pass state to each other: autorizada stores the protocol and the signed XML,
// evento quotes that protocol, and recarregar loads that XML again so the document starts without
// a protocol. autorizada therefore has to come before the other two, and a second call replaces
// what they work with.
QByteArray lerArquivoConsulta(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Subfolders are searched because files may be saved below the folder given. The full paths are
// sorted because QDirIterator promises no order, and ExtrairEventosUmArquivoCada compares the
// first and last entries.
QStringList arquivosConsulta(const QString &pasta, const QString &filtro)
{
    QStringList r;
    QDirIterator it(pasta, {filtro}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    r.sort();
    return r;
}

class Consulta : public Componente {
protected:
    void SetUp() override
    {
        Componente::SetUp();
        nfe->Configuracoes().Arquivos().PathEvento = dir.filePath(QStringLiteral("eventos"));
        nfe->Configuracoes().Arquivos().PathNFe = dir.filePath(QStringLiteral("nfe"));
    }
    // Sends one document and returns its key. The protocol, signed XML and key are copied out
    // because the next call to autorizada, evento or recarregar clears the list that n belongs to.
    QString autorizada(int numero = 2001)
    {
        nfe->NotasFiscais().Clear();
        NotaFiscal &n = adicionar(*nfe, numero);
        EXPECT_TRUE(nfe->Enviar(1, false, true, false));
        protocolo = n.NFe().procNFe.nProt;
        assinado = n.XMLAssinado();
        const QString chave = n.NumID();
        nfe->FecharPendente(chave);
        return chave;
    }
    // Sends one event for the key and expects status 135. Both lists are emptied first, so index 0
    // is the event just added. The fields for corrections, cancellations and substitutions are
    // filled in whatever the type, which lets one helper serve them all. A failed assertion here
    // returns from this helper only; the calling test goes on.
    void evento(const QString &chave, TpcnTpEvento tipo, int seq)
    {
        nfe->NotasFiscais().Clear();
        nfe->EventoNFe().Evento.Clear();
        TInfEvento &e = nfe->EventoNFe().Evento.New().InfEvento;
        e.chNFe = chave;
        e.CNPJ = QStringLiteral("12345678000195");
        e.tpEvento = tipo;
        e.nSeqEvento = seq;
        e.dhEvento = TDateTime::now();
        e.detEvento.nProt = protocolo;
        e.detEvento.xJust = QStringLiteral("Venda desfeita a pedido do cliente");
        e.detEvento.xCorrecao = QStringLiteral("Correcao numero %1 do endereco").arg(seq);
        e.detEvento.SetxCondUso(QString());
        e.detEvento.cOrgaoAutor = 35;
        e.detEvento.verAplic = QStringLiteral("QVR-1.0");
        e.detEvento.chNFeRef = chave;
        ASSERT_TRUE(nfe->EnviarEvento(20 + seq));
        ASSERT_EQ(nfe->EventoNFe().Evento[0].RetInfEvento.cStat, 135) << seq;
        ultimoProtocolo = nfe->EventoNFe().Evento[0].RetInfEvento.nProt;
    }
    // The document loaded again as the station keeps it: its signed XML.
    NotaFiscal &recarregar()
    {
        nfe->NotasFiscais().Clear();
        // This is the XML as signed, without the authority's protocol, so anything the document
        // gains later comes from the consultation. The reference returned below points into the
        // list and is good only until the list is next cleared.
        nfe->NotasFiscais().LoadFromString(assinado);
        return nfe->NotasFiscais()[0];
    }
    QString protocolo, ultimoProtocolo;
    QByteArray assinado;
};

TEST_F(Consulta, AutorizadaReconstroiONFeProc)
{
    const QString chave = autorizada();
    NotaFiscal &n = recarregar();
    // If the reloaded document already had a protocol, finding one after the consultation would
    // prove nothing.
    ASSERT_TRUE(n.NFe().procNFe.nProt.isEmpty());
    TNFeConsulta &c = nfe->WebServices().Consulta();
    c.SetNFeChave(chave);
    ASSERT_TRUE(c.Executar());
    EXPECT_EQ(c.cStat, 100);
    EXPECT_EQ(c.Protocolo, protocolo);
    EXPECT_FALSE(c.DhRecbto.isZero());
    EXPECT_TRUE(c.RetNFeDFe.isEmpty());
    EXPECT_EQ(n.NFe().procNFe.nProt, protocolo);
    const QByteArray proc = n.XMLOriginal();
    EXPECT_TRUE(proc.contains("<nfeProc")) << proc.left(200).toStdString();
    EXPECT_EQ(comptest::errosEsquema(proc, QStringLiteral("procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(proc), QString());

    // a key that is not loaded: the situation comes back, the loaded document stays as it was
    const QString outra = autorizada(2002);
    // autorizada(2002) has cleared the first document, so n must not be used from here on. The
    // first key is still known to the authority but no longer loaded, which is the case being
    // tested.
    NotaFiscal &m = recarregar();
    const QByteArray antes = m.XMLOriginal();
    ASSERT_NE(m.NumID(), chave);
    EXPECT_EQ(m.NumID(), outra);
    c.SetNFeChave(chave);
    ASSERT_TRUE(c.Executar());
    EXPECT_EQ(c.cStat, 100);
    EXPECT_EQ(m.XMLOriginal(), antes);
    EXPECT_TRUE(m.NFe().procNFe.nProt.isEmpty());
    // A status of 0 shows that the 100 answered for the other key was not written into this
    // document.
    EXPECT_EQ(m.NFe().procNFe.cStat, 0);
}

// The document is signed but not sent, so the authority has no record of its key and answers 217.
// Executar reports that as a plain false, not as an exception, and leaves the protocol empty.
TEST_F(Consulta, DesconhecidaDevolveFalso)
{
    NotaFiscal &n = adicionar(*nfe, 2999);
    n.Assinar();
    const QString chave = n.NumID();
    nfe->NotasFiscais().Clear();
    TNFeConsulta &c = nfe->WebServices().Consulta();
    c.SetNFeChave(chave);
    EXPECT_FALSE(c.Executar());
    EXPECT_EQ(c.cStat, 217);
    EXPECT_TRUE(c.Protocolo.isEmpty());
}

TEST_F(Consulta, DigestDiferenteAntesDeMudar)
{
    const QString chave = autorizada();
    NotaFiscal &n = recarregar();
    // Only the digest in memory changes, so it can no longer match the one in the authority's
    // protocol. The XML is copied after this line, so the later comparison shows only what the
    // consultation does.
    n.NFe().signature.DigestValue = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    const QByteArray antes = n.XMLOriginal();
    TNFeConsulta &c = nfe->WebServices().Consulta();
    c.SetNFeChave(chave);
    const QString msg = falha([&] { c.Executar(); });
    EXPECT_TRUE(msg.contains(QStringLiteral("DigestValue do documento ") + chave + QStringLiteral(" não confere.")))
        << msg.toStdString();
    // The answer has already been read when the digest check fails: the consultation object holds
    // its status and protocol, while the document keeps its former XML, status and empty protocol.
    EXPECT_EQ(c.cStat, 100);
    EXPECT_EQ(c.Protocolo, protocolo);
    EXPECT_EQ(n.XMLOriginal(), antes);
    EXPECT_EQ(n.NFe().procNFe.cStat, 0);
    EXPECT_TRUE(n.NFe().procNFe.nProt.isEmpty());
}

// Consults the same key twice, first with one cancellation, then with a second one and the XML
// update turned on. Each event's protocol is copied to a local because the next evento call
// overwrites ultimoProtocolo.
TEST_F(Consulta, CanceladaPorEventoComAtualizacao)
{
    const QString chave = autorizada();
    evento(chave, teCancelamento, 1);
    const QString cancelamento = ultimoProtocolo;

    // without updating the cancelled XML: the status becomes 101, the XML stays
    NotaFiscal &n = recarregar();
    const QByteArray antes = n.XMLOriginal();
    TNFeConsulta &c = nfe->WebServices().Consulta();
    c.SetNFeChave(chave);
    ASSERT_TRUE(c.Executar());
    EXPECT_EQ(c.cStat, 101);
    EXPECT_EQ(c.Protocolo, cancelamento);
    EXPECT_FALSE(c.DhRecbto.isZero());
    EXPECT_EQ(n.NFe().procNFe.cStat, 101);
    EXPECT_EQ(n.XMLOriginal(), antes);

    // a second cancellation-type event: the last one's protocol is taken
    evento(chave, teCancSubst, 1);
    const QString substituicao = ultimoProtocolo;
    nfe->Configuracoes().Geral().AtualizarXMLCancelado = true;
    nfe->Configuracoes().Arquivos().Salvar = true;
    NotaFiscal &m = recarregar();
    c.SetNFeChave(chave);
    ASSERT_TRUE(c.Executar());
    // Both events come back, so the choice of protocol depends on their order. The check below
    // that the two protocols differ keeps the test from passing by coincidence.
    EXPECT_EQ(c.Retorno().procEventoNFe.size(), 2u);
    EXPECT_EQ(c.Protocolo, substituicao);
    EXPECT_NE(substituicao, cancelamento);
    // the cancelled document: the nfeProc still verifies, the protocol is the cancellation's
    EXPECT_EQ(m.NFe().procNFe.cStat, 101);
    EXPECT_EQ(m.NFe().procNFe.nProt, substituicao);
    EXPECT_EQ(comptest::errosEsquema(m.XMLOriginal(), QStringLiteral("procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(m.XMLOriginal()), QString());

    // the document and its events in one file
    ASSERT_FALSE(c.RetNFeDFe.isEmpty());
    EXPECT_TRUE(c.RetNFeDFe.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe ")));
    const QStringList dfe = arquivosConsulta(dir.filePath(QStringLiteral("nfe")), QStringLiteral("*-NFeDFe.xml"));
    ASSERT_EQ(dfe.size(), 1);
    EXPECT_TRUE(dfe[0].endsWith(chave + QStringLiteral("-NFeDFe.xml")));
    EXPECT_EQ(QString::fromUtf8(lerArquivoConsulta(dfe[0])), c.RetNFeDFe);
    EXPECT_TRUE(c.RetNFeDFe.contains(QStringLiteral("<infProt")));
    // This counts how often the element's opening text occurs, not the events: the text holds it
    // three times although the answer carried two events.
    EXPECT_EQ(c.RetNFeDFe.count(QStringLiteral("<procEventoNFe")), 3);
}

// Registers two corrections and one cancellation and expects a file for each. A name is the event
// type, the key and the sequence in two digits, so the second correction of key K becomes
// 110110K02-procEventoNFe.xml. The sequence is what keeps the two corrections from sharing a name.
TEST_F(Consulta, ExtrairEventosUmArquivoCada)
{
    const QString chave = autorizada();
    evento(chave, teCCe, 1);
    evento(chave, teCCe, 2);
    evento(chave, teCancelamento, 1);
    nfe->Configuracoes().Arquivos().Salvar = true;
    nfe->Configuracoes().Arquivos().AdicionarLiteral = true;
    ASSERT_TRUE(nfe->Consultar(chave, true));
    TNFeConsulta &c = nfe->WebServices().Consulta();
    EXPECT_EQ(c.cStat, 101);
    const QStringList r = arquivosConsulta(dir.filePath(QStringLiteral("eventos")), QStringLiteral("*-procEventoNFe.xml"));
    ASSERT_EQ(r.size(), 3) << r.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(c.ArquivosEventos.size(), 3);
    const QStringList nomes = {QStringLiteral("110110") + chave + QStringLiteral("01"),
                               QStringLiteral("110110") + chave + QStringLiteral("02"),
                               QStringLiteral("110111") + chave + QStringLiteral("01")};
    for (const QString &nome : nomes) {
        const auto it = std::find_if(r.begin(), r.end(), [&](const QString &a) {
            // The slash ties the match to the whole file name; without it a name with something in
            // front of the event type would also be accepted.
            return a.endsWith(QLatin1Char('/') + nome + QStringLiteral("-procEventoNFe.xml"));
        });
        ASSERT_NE(it, r.end()) << nome.toStdString();
        const QByteArray proc = lerArquivoConsulta(*it);
        // Cancellations and corrections have separate schemas, so the type that opens the name
        // picks one: 110111 takes the cancellation schema, 110110 the correction schema.
        const QString xsd = nome.startsWith(QLatin1String("110111")) ? QStringLiteral("procEventoCancNFe_v1.00.xsd")
                                                                      : QStringLiteral("procCCeNFe_v1.00.xsd");
        EXPECT_EQ(comptest::errosEsquema(proc, xsd), QString()) << nome.toStdString();
        EXPECT_EQ(comptest::errosAssinatura(proc, QStringLiteral("infEvento")), QString()) << nome.toStdString();
    }
    // the event folders of their types
    EXPECT_NE(QFileInfo(r[0]).path(), QFileInfo(r[2]).path());
    EXPECT_TRUE(c.EventosRecusados.isEmpty());
}

} // namespace
