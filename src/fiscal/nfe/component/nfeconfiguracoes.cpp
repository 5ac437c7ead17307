/*
 * Adds the NFe settings to the framework's general and file configuration. TConfiguracoesNFe
 * creates the NFe variants of both parts, the Assign methods copy them, and the GetPath methods
 * turn the configured folders into the one for a document, a voiding or an event.
 */
#include "fiscal/nfe/component/nfeconfiguracoes.h"

#include "fiscal/framework/component/dfe.h"


// The shared part is copied first. The NFe fields follow only if the source is also a
// TGeralConfNFe; from a plain TGeralConf they keep their present values. A new field must be added
// to this list.
void TGeralConfNFe::Assign(const TGeralConf &AOrigem)
{
    TGeralConf::Assign(AOrigem);
    if (const auto *o = dynamic_cast<const TGeralConfNFe *>(&AOrigem)) {
        FModeloDF = o->FModeloDF;
        VersaoDF = o->VersaoDF;
        AtualizarXMLCancelado = o->AtualizarXMLCancelado;
        FIdCSC = o->FIdCSC;
        FCSC = o->FCSC;
        VersaoQRCode = o->VersaoQRCode;
        CamposFatObrigatorios = o->CamposFatObrigatorios;
        ForcarGerarTagRejeicao938 = o->ForcarGerarTagRejeicao938;
        ForcarGerarTagRejeicao906 = o->ForcarGerarTagRejeicao906;
    }
}

// Stores the number padded to six digits: " 12 " gives "000012". Text that is no number, is
// negative or does not fit an int gives "000000"; more than six digits are kept whole.
void TGeralConfNFe::SetIdCSC(const QString &AValue)
{
    bool ok = false;
    const int n = AValue.trimmed().toInt(&ok);
    FIdCSC = QStringLiteral("%1").arg(ok && n >= 0 ? n : 0, 6, 10, QLatin1Char('0'));
}

// Works as the general part does: a source of the base type leaves the NFe folders and switches
// untouched.
void TArquivosConfNFe::Assign(const TArquivosConf &AOrigem)
{
    TArquivosConf::Assign(AOrigem);
    if (const auto *o = dynamic_cast<const TArquivosConfNFe *>(&AOrigem)) {
        EmissaoPathNFe = o->EmissaoPathNFe;
        SalvarEvento = o->SalvarEvento;
        SalvarApenasNFeProcessadas = o->SalvarApenasNFeProcessadas;
        NormatizarMunicipios = o->NormatizarMunicipios;
        PathNFe = o->PathNFe;
        PathInu = o->PathInu;
        PathEvento = o->PathEvento;
        PathArquivoMunicipios = o->PathArquivoMunicipios;
    }
}

// Models 55 and 65 have fixed folder names. Another model takes its name from the owning
// component, and without an owner "NFe" is used.
QString TArquivosConfNFe::GetPathNFe(const TDateTime &Data, const QString &CNPJ, const QString &IE, int Modelo)
{
    QString nome;
    if (Modelo == 55)
        nome = QStringLiteral("NFe");
    else if (Modelo == 65)
        nome = QStringLiteral("NFCe");
    else if (RIDOzDFe *dono = FPConfiguracoes.Owner())
        nome = dono->GetNomeModeloDFe();
    else
        nome = QStringLiteral("NFe");
    return GetPath(PathNFe, nome, CNPJ, IE, Data, nome);
}

// The folder is worked out for the present moment, not for the year of the voided range.
QString TArquivosConfNFe::GetPathInu(const QString &CNPJ, const QString &IE)
{
    return GetPath(PathInu, QStringLiteral("Inu"), CNPJ, IE, TDateTime::now());
}

QString TArquivosConfNFe::GetPathEvento(TpcnTpEvento tipoEvento, const QString &CNPJ, const QString &IE)
{
    // The base folder comes first, also for the present moment, and the event type is then applied
    // to it.
    return PastaDoTipoDeEvento(GetPath(PathEvento, QStringLiteral("Evento"), CNPJ, IE, TDateTime::now()), tipoEvento);
}

TConfiguracoesNFe::TConfiguracoesNFe(RIDOzDFe *AOwner) : TConfiguracoes(AOwner)
{
    WebServices().ResourceName = QStringLiteral("VIRaServicosNFe");
}

// The concrete type matters: the dynamic_cast in Assign copies the NFe fields only when the source
// was created as TGeralConfNFe.
std::unique_ptr<TGeralConf> TConfiguracoesNFe::CreateGeralConf()
{
    return std::make_unique<TGeralConfNFe>(*this);
}

std::unique_ptr<TArquivosConf> TConfiguracoesNFe::CreateArquivosConf()
{
    return std::make_unique<TArquivosConfNFe>(*this);
}
