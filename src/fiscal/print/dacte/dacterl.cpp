#include "fiscal/print/dacte/dacterl.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/print/dacte/dactelayouts.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/pintor.h"

#include <QHash>

using cte::TCTe;
using danfe::digitos;

RIDOzCTeDACTeRL::RIDOzCTeDACTeRL() = default;

std::shared_ptr<report::Relatorio> RIDOzCTeDACTeRL::MontarRelatorio(const TCTe& c) const
{
    auto r = TamanhoPapel == tpA5 ? dacte::MontarDACTeA5(c, *this) : dacte::MontarDACTeRetrato(c, *this);
    r->titulo = dacte::TituloPDF(c);
    r->palavrasChave = dacte::PalavrasChavePDF(c);
    return r;
}

QString RIDOzCTeDACTeRL::NomeArquivoPDF(const TCTe& c) const
{
    return NomeArquivoPDFDe(*this, digitos(c.infCTe.Id) + QStringLiteral("-cte.pdf"));
}

void RIDOzCTeDACTeRL::ImprimirDACTe(TCTe* c)
{
    QList<std::shared_ptr<report::Relatorio>> relatorios;
    for (TCTe* d : Documentos(c)) relatorios << MontarRelatorio(*d);
    if (relatorios.isEmpty()) return;
    TDFeReportFortes::Imprimir(*Encadear(relatorios), *this);
}

void RIDOzCTeDACTeRL::ImprimirDACTePDF(TCTe* c)
{
    TArquivosPDF arquivos(*this);
    const QList<TCTe*> docs = Documentos(c);
    for (qsizetype i = 0; i < docs.size(); ++i) {
        auto r = MontarRelatorio(*docs[i]);
        const QString arquivo = arquivos.Exportar(*r, NomeArquivoPDF(*docs[i]));
        // the loaded CT-e keep the file each went to
        if (!c && VIRaCTE()) VIRaCTE()->DefinirNomeArqPDF(int(i), arquivo);
    }
}

void RIDOzCTeDACTeRL::ImprimirDACTePDF(QIODevice* stream, TCTe* c)
{
    if (!stream) throw ERIDOzCTeException(QStringLiteral("AStream precisa estar definido"));
    QList<std::shared_ptr<report::Relatorio>> relatorios;
    for (TCTe* d : Documentos(c)) relatorios << MontarRelatorio(*d);
    if (relatorios.isEmpty()) return;
    // several CT-e make one PDF of all of them, in the chosen layout and margins
    if (!GravarEmStreamVazio(*stream, PDFEmCadeia(relatorios)))
        throw ERIDOzCTeException(QStringLiteral("Erro ao gerar PDF. ") + MotivoStreamNaoGravado(*stream));
}

QList<QPair<const TEventoCTeImpressao*, TCTe*>> RIDOzCTeDACTeRL::EventosComConhecimentos(TCTe* c, bool dadoPrevalece) const
{
    QList<QPair<const TEventoCTeImpressao*, TCTe*>> l;
    ICTeImpressao* comp = VIRaCTE();
    if (!comp) return l;
    // files: a given CT-e goes with every event; printing pairs by key whenever CT-e are loaded
    const bool carregados = comp->QuantidadeConhecimentos() > 0;
    const bool parear = carregados && (!c || !dadoPrevalece);
    for (int i = 0; i < comp->QuantidadeEventos(); ++i) {
        const TEventoCTeImpressao* ev = comp->Evento(i);
        TCTe* par = parear ? nullptr : c;
        if (parear)
            for (int k = 0; k < comp->QuantidadeConhecimentos(); ++k)
                if (digitos(comp->Conhecimento(k)->infCTe.Id) == digitos(ev->chave)) {
                    par = comp->Conhecimento(k);
                    break;
                }
        l << qMakePair(ev, par);
    }
    return l;
}

void RIDOzCTeDACTeRL::ImprimirEVENTO(TCTe* c)
{
    for (const auto& [ev, doc] : EventosComConhecimentos(c, false)) {
        auto r = dacte::MontarEventoCTe(*ev, doc, *this);
        TDFeReportFortes::Imprimir(*r, *this);
    }
}

void RIDOzCTeDACTeRL::ImprimirEVENTOPDF(TCTe* c)
{
    TArquivosPDF arquivos(*this);
    for (const auto& [ev, doc] : EventosComConhecimentos(c, true)) {
        auto r = dacte::MontarEventoCTe(*ev, doc, *this);
        if (doc) {
            r->titulo = dacte::TituloPDF(*doc);
            r->palavrasChave = dacte::PalavrasChavePDF(*doc);
        }
        arquivos.Exportar(*r, NomeArquivoPDFDe(*this, digitos(ev->Id) + QStringLiteral("-procEventoCTe.pdf")));
    }
}

void RIDOzCTeDACTeRL::ImprimirINUTILIZACAO(TCTe* c)
{
    const TInutCTeImpressao* inut = VIRaCTE() ? VIRaCTE()->InutCTe() : nullptr;
    if (!inut) return;
    auto r = dacte::MontarInutilizacaoCTe(*inut, c, *this);
    TDFeReportFortes::Imprimir(*r, *this);
}

void RIDOzCTeDACTeRL::ImprimirINUTILIZACAOPDF(TCTe* c)
{
    const TInutCTeImpressao* inut = VIRaCTE() ? VIRaCTE()->InutCTe() : nullptr;
    if (!inut) return;
    auto r = dacte::MontarInutilizacaoCTe(*inut, c, *this);
    if (c) {
        r->titulo = dacte::TituloPDF(*c, QStringLiteral("Inutilização - Conhecimento nº "));
        r->palavrasChave = dacte::PalavrasChavePDF(*c);
    }
    TArquivosPDF arquivos(*this);
    arquivos.Exportar(*r, NomeArquivoPDFDe(*this, digitos(inut->IDInutilizacao) + QStringLiteral("-procInutCTe.pdf")));
}
