#pragma once
// Support of the DANFE and receipt tests: documents of the NF-e fixtures with their key, an NF-e
// component stand-in holding documents and computing the contingency key and the NFC-e addresses,
// and the independent PDF tools.

#include "fiscal/print/danfe/danfeclasses.h"
#include "fiscal/print/danfe/eventos.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace apoiodanfe {

// The fixture written once, so it has its key (and the bytes a real document would have).
std::unique_ptr<TNFe> documento(const QString& fixture, double versao = 4.00);
// A document of n goods items.
std::unique_ptr<TNFe> comItens(int itens);
// An authorised protocol with its date and time.
void autorizar(TNFe& nfe, int cStat = 100);

class NFeTeste : public INFeImpressao {
public:
    std::vector<TNFe*> notas;
    int QuantidadeNotas() const override { return int(notas.size()); }
    TNFe* Nota(int i) const override { return notas.at(size_t(i)); }
    QString GetNomeModeloDFe() const override { return QStringLiteral("NFe"); }
    bool EmissaoPathNFe() const override { return porEmissao; }
    bool AdicionarLiteral() const override { return literal; }
    QString GetPath(const QString& pasta, const QString& lit, const QString& cnpj, const QString& ie, const TDateTime& data,
                    const QString& modelo) const override;
    QString GerarChaveContingencia(const TNFe& nfe) const override { return GerarChaveContingenciaNFe(nfe); }
    QString GetURLQRCode(int cUF, TpcnTipoAmbiente tpAmb, const QString& chave, const QString& destinatario, const TDateTime& dhEmi,
                         Currency vNF, Currency vICMS, const QString& digestValue, double versao) const override;
    QString GetURLConsultaNFCe(int cUF, TpcnTipoAmbiente tpAmb, double versao) const override;
    int QuantidadeEventos() const override { return int(eventos.size()); }
    const TEventoNFeImpressao* Evento(int i) const override { return &eventos.at(size_t(i)); }
    const TInutNFeImpressao* InutNFe() const override { return inut.ID.isEmpty() ? nullptr : &inut; }
    bool porEmissao = true;
    bool literal = false;
    std::vector<TEventoNFeImpressao> eventos;
    TInutNFeImpressao inut;
};

QString rodar(const QString& programa, const QStringList& args, int* codigo = nullptr);
QString textoPdf(const QString& arquivo);           // pdftotext -layout
QString barras(const QString& arquivo, int pagina = 1);  // every code read on the page (300 dpi)
int paginasPdf(const QString& arquivo);
// Words pdftotext -bbox finds outside the page less its margins (in millimetres), as "page: word".
QStringList palavrasForaDaArea(const QString& arquivo, double sup, double inf, double esq, double dir);
QString infoPdf(const QString& arquivo, const QString& campo);

}  // namespace apoiodanfe
