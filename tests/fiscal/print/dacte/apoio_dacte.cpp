/*
 * Fills CT-e documents from the fixtures, writes each one once, and turns a DACTE into a page
 * model that tests can query without making a PDF. Both builders end in the same private writing
 * step, so their documents are prepared alike. The component class records the file names the
 * printing code reports and gives predictable folders. The query functions walk the primitives of
 * the laid-out pages and pick texts by band or item name.
 */
#include "apoio_dacte.h"

#include "fiscal/cte/fixtures/cte_fixtures.h"
#include "fiscal/print/danfe/formatos.h"
#include "fiscal/transport/cte/xml/pctectew.h"
#include "platform/report/relatorio.h"

namespace apoiodacte {

namespace {

void escrever(cte::TCTe& c)
{
    cte::TCTeW w(&c);
    ctefix::configurar(w);
    // Set after configurar so that this choice stands whatever that call put in the options, and
    // before GerarXml, which reads them.
    w.Opcoes().GerarTagAssinatura = taNunca;
    w.GerarXml();
}

}  // namespace

std::unique_ptr<cte::TCTe> conhecimento(const QString& fixture)
{
    auto c = std::make_unique<cte::TCTe>();
    ctefix::montar(*c, fixture);
    escrever(*c);
    return c;
}

std::unique_ptr<cte::TCTe> comChavesNFe(int chaves)
{
    auto c = std::make_unique<cte::TCTe>();
    ctefix::montarChaves(*c, chaves);
    escrever(*c);
    return c;
}

void autorizarCTe(cte::TCTe& c, int cStat)
{
    c.procCTe.cStat = cStat;
    // Status 100 gets the authorisation text and other codes a rejection text; the protocol number
    // and receipt time are filled in both cases.
    c.procCTe.xMotivo = cStat == 100 ? QStringLiteral("Autorizado o uso do CT-e") : QStringLiteral("Rejeicao: motivo do teste");
    c.procCTe.nProt = QStringLiteral("135240000012345");
    // Receipt follows issue by one minute, so the two dates keep their order whatever date the
    // fixture has.
    c.procCTe.dhRecbto = c.ide.dhEmi.addSecs(60);
}

// Pads the list up to index i, so names may arrive in any order: i = 2 on an empty list leaves two
// empty names before the file. A later print overwrites the name at the same index.
void CTeTeste::DefinirNomeArqPDF(int i, const QString& arquivo)
{
    while (nomesPDF.size() <= i) nomesPDF << QString();
    nomesPDF[i] = arquivo;
}

// Here the literal comes before the CNPJ: "/p" with "CTe" gives "/p/CTe/", then the CNPJ and the
// year and month. With no literal that level is left out.
QString CTeTeste::GetPath(const QString& pasta, const QString& lit, const QString& cnpj, const QString&, const TDateTime& data,
                          const QString&) const
{
    QString p = pasta;
    if (!lit.isEmpty()) p += u'/' + lit;
    return p + u'/' + cnpj + u'/' + data.toQDateTime().toString(QStringLiteral("yyyyMM"));
}

report::Documento paginasDACTe(const cte::TCTe& c, const RIDOzCTeDACTeRL& d)
{
    auto r = d.MontarRelatorio(c);
    return report::gerar(*r);
}

QString tudoCTe(const report::Documento& doc) { return doc.textos().join(u' '); }

QStringList textosDe(const report::Documento& doc, int p, const QString& prefixo)
{
    QStringList l;
    for (const report::Primitiva& x : doc.paginas.at(size_t(p)).itens)
        if (x.tipo == report::TipoPrimitiva::Texto && x.banda.startsWith(prefixo)) l << x.texto;
    return l;
}

int linhasDocumentos(const report::Documento& doc, int p)
{
    int n = 0;
    // Accepts names such as "x_esq_tipo" and "x_esq_3_tipo". Counting the left column alone keeps
    // a row filled on both sides from counting twice.
    for (const report::Primitiva& x : doc.paginas.at(size_t(p)).itens)
        if (x.tipo == report::TipoPrimitiva::Texto && (x.item.endsWith(QStringLiteral("_esq_tipo")) || (x.item.contains(QStringLiteral("_esq_")) && x.item.endsWith(QStringLiteral("_tipo")))))
            ++n;
    return n;
}

}  // namespace apoiodacte
