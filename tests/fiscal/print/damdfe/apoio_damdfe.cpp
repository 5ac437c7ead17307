/*
 * Builds MDF-e manifests and events from the fixtures, and turns a DAMDFE into a report document
 * whose texts a test can read by page and band. A manifest is filled, changed where needed and
 * then written as XML before it is handed back. The events take their key, environment, issuer and
 * dates from a manifest, so the manifest has to come first. An authorisation is put into the
 * finished manifest in memory, without writing it again.
 */
#include "apoio_damdfe.h"

#include "fiscal/mdfe/fixtures/mdfe_fixtures.h"
#include "fiscal/print/danfe/formatos.h"
#include "fiscal/transport/mdfe/xml/pmdfemdfew.h"
#include "platform/report/relatorio.h"

namespace apoiodamdfe {

namespace {

void escrever(mdfe::TMDFe& m)
{
    mdfe::TMDFeW w(&m);
    mdfefix::configurar(w);
    w.Opcoes().GerarTagAssinatura = taNunca;
    w.GerarXml();
}

}  // namespace

std::unique_ptr<mdfe::TMDFe> manifesto(const QString& fixture)
{
    auto m = std::make_unique<mdfe::TMDFe>();
    mdfefix::montar(*m, fixture);
    escrever(*m);
    return m;
}

std::unique_ptr<mdfe::TMDFe> comDocumentos(int municipios, int porMunicipio)
{
    auto m = std::make_unique<mdfe::TMDFe>();
    mdfefix::montarChaves(*m, 0);
    m->infDoc.infMunDescarga.Clear();
    int n = 0;
    for (int k = 0; k < municipios; ++k) {
        auto* d = m->infDoc.infMunDescarga.New();
        d->cMunDescarga = 3304557;
        d->xMunDescarga = QStringLiteral("MUNICIPIO %1").arg(k + 1);
        // The counter runs on across the municipalities, so no number is used twice: 10
        // municipalities of 20 notes use 1 to 200, and the total below is that last number.
        for (int i = 0; i < porMunicipio; ++i) d->infNFe.New()->chNFe = mdfefix::chaveNFe(++n);
    }
    m->tot.qNFe = n;
    escrever(*m);
    return m;
}

// Any status but 100 gets the rejection text, also 101 and 110, and the protocol number is filled
// in every case.
void autorizarMDFe(mdfe::TMDFe& m, int cStat)
{
    m.procMDFe.cStat = cStat;
    m.procMDFe.xMotivo = cStat == 100 ? QStringLiteral("Autorizado o uso do MDF-e") : QStringLiteral("Rejeicao: motivo do teste");
    m.procMDFe.nProt = QStringLiteral("935240000012345");
    // One minute after the emission: a manifest issued at 10:00 shows its protocol at 10:01:00.
    m.procMDFe.dhRecbto = m.Ide.dhEmi.addSecs(60);
}

std::unique_ptr<mdfe::TInfEventoCollectionItem> eventoMDFe(const mdfe::TMDFe& m, TpcnTpEvento tipo, int seq)
{
    auto e = std::make_unique<mdfe::TInfEventoCollectionItem>();
    mdfe::TInfEvento& i = e->InfEvento;
    i.chMDFe = danfe::digitos(m.infMDFe.Id);
    i.tpAmb = m.Ide.tpAmb;
    i.CNPJCPF = m.Emit.CNPJCPF;
    i.dhEvento = m.Ide.dhEmi.addSecs(3600);
    i.tpEvento = tipo;
    i.nSeqEvento = seq;
    // The Id is made from the event type and the key, so both have to be set before this line.
    i.Id = mdfe::IdEventoMDFe(i.TipoEvento(), i.chMDFe, seq);
    e->RetInfEvento.chMDFe = i.chMDFe;
    e->RetInfEvento.nSeqEvento = seq;
    e->RetInfEvento.cStat = 135;
    e->RetInfEvento.xMotivo = QStringLiteral("Evento registrado e vinculado a MDF-e");
    e->RetInfEvento.nProt = QStringLiteral("935240000099999");
    e->RetInfEvento.dhRegEvento = i.dhEvento.addSecs(30);
    return e;
}

// The state registration and the model are left out of the path, and an empty literal adds no
// folder. "/p", "MDFe", "12345678000195" and a date in December 2024 give
// "/p/MDFe/12345678000195/202412".
QString MDFeTeste::GetPath(const QString& pasta, const QString& lit, const QString& cnpj, const QString&, const TDateTime& data,
                           const QString&) const
{
    QString p = pasta;
    if (!lit.isEmpty()) p += u'/' + lit;
    return p + u'/' + cnpj + u'/' + data.toQDateTime().toString(QStringLiteral("yyyyMM"));
}

report::Documento paginasDAMDFe(const mdfe::TMDFe& m, const RIDOzMDFeDAMDFeRL& d)
{
    auto r = d.MontarRelatorio(m);
    return report::gerar(*r);
}

// Takes the text items whose band name is exactly `banda`, in the order of the page. A page number
// out of range throws through at().
QStringList textosDaBanda(const report::Documento& doc, int p, const QString& banda)
{
    QStringList l;
    for (const report::Primitiva& x : doc.paginas.at(size_t(p)).itens)
        if (x.tipo == report::TipoPrimitiva::Texto && x.banda == banda) l << x.texto;
    return l;
}

}  // namespace apoiodamdfe
