#pragma once
// Support of the DACTE tests: CT-e of the fixtures written once (so they carry their key), a CT-e
// component stand-in holding documents, events and a voiding, and the page model of a DACTE.

#include "fiscal/print/dacte/dacterl.h"
#include "platform/report/modelo.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace apoiodacte {

std::unique_ptr<cte::TCTe> conhecimento(const QString& fixture = QStringLiteral("cte-rodoviario"));
// A road CT-e carrying `chaves` NF-e keys.
std::unique_ptr<cte::TCTe> comChavesNFe(int chaves);
void autorizarCTe(cte::TCTe& c, int cStat = 100);

class CTeTeste : public ICTeImpressao {
public:
    std::vector<cte::TCTe*> conhecimentos;
    mutable QStringList nomesPDF;
    int QuantidadeConhecimentos() const override { return int(conhecimentos.size()); }
    cte::TCTe* Conhecimento(int i) const override { return conhecimentos.at(size_t(i)); }
    void DefinirNomeArqPDF(int i, const QString& arquivo) override;
    bool EmissaoPathCTe() const override { return porEmissao; }
    bool AdicionarLiteral() const override { return literal; }
    QString GetPath(const QString& pasta, const QString& lit, const QString& cnpj, const QString& ie, const TDateTime& data,
                    const QString& modelo) const override;
    int QuantidadeEventos() const override { return int(eventos.size()); }
    const TEventoCTeImpressao* Evento(int i) const override { return &eventos.at(size_t(i)); }
    const TInutCTeImpressao* InutCTe() const override { return inut.IDInutilizacao.isEmpty() ? nullptr : &inut; }
    bool porEmissao = true;
    bool literal = false;
    std::vector<TEventoCTeImpressao> eventos;
    TInutCTeImpressao inut;
};

// Another kind of component, which the DACTE refuses.
class OutroComponente : public TComponenteComImpressao {};

report::Documento paginasDACTe(const cte::TCTe& c, const RIDOzCTeDACTeRL& d);
QString tudoCTe(const report::Documento& doc);
// The texts of the bands whose name starts with `prefixo`, on page p (0-based).
QStringList textosDe(const report::Documento& doc, int p, const QString& prefixo);
// The number of document rows (non-empty left type texts) printed on page p.
int linhasDocumentos(const report::Documento& doc, int p);

}  // namespace apoiodacte
