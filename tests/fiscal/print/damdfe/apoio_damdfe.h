#pragma once
// Support of the DAMDFE tests: manifests of the fixtures written once (so they carry their key), an
// MDF-e component stand-in holding manifests and events, and events built in code.

#include "fiscal/print/damdfe/damdferl.h"
#include "platform/report/modelo.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace apoiodamdfe {

std::unique_ptr<mdfe::TMDFe> manifesto(const QString& fixture = QStringLiteral("mdfe-rodoviario"));
// A road manifest of `municipios` unloading municipalities, each carrying `porMunicipio` NF-e keys.
std::unique_ptr<mdfe::TMDFe> comDocumentos(int municipios, int porMunicipio);
void autorizarMDFe(mdfe::TMDFe& m, int cStat = 100);

// One event of the manifest's key with its answer.
std::unique_ptr<mdfe::TInfEventoCollectionItem> eventoMDFe(const mdfe::TMDFe& m, TpcnTpEvento tipo, int seq = 1);

class MDFeTeste : public IMDFeImpressao {
public:
    std::vector<mdfe::TMDFe*> manifestos;
    std::vector<mdfe::TInfEventoCollectionItem*> eventos;
    bool porEmissao = true;
    int QuantidadeManifestos() const override { return int(manifestos.size()); }
    mdfe::TMDFe* Manifesto(int i) const override { return manifestos.at(size_t(i)); }
    bool EmissaoPathMDFe() const override { return porEmissao; }
    QString GetPath(const QString& pasta, const QString& lit, const QString& cnpj, const QString& ie, const TDateTime& data,
                    const QString& modelo) const override;
    int QuantidadeEventos() const override { return int(eventos.size()); }
    const mdfe::TInfEventoCollectionItem* Evento(int i) const override { return eventos.at(size_t(i)); }
};

// Another kind of component, which the DAMDFE refuses.
class OutroComponente : public TComponenteComImpressao {};

report::Documento paginasDAMDFe(const mdfe::TMDFe& m, const RIDOzMDFeDAMDFeRL& d);
// The texts of the items of band `banda` on page p (0-based).
QStringList textosDaBanda(const report::Documento& doc, int p, const QString& banda);

}  // namespace apoiodamdfe
