/*
 * Turns each SAT command into one call through a function pointer found by name in the maker's
 * shared library. LoadDLLFunctions must complete first: it fills a table of pointers, and every
 * command then casts its slot to the right signature and calls it. The library name, activation
 * code and session number are not stored here but read from the owner at each use, so the owner
 * sets the session before a command and must outlive the driver. Answers come back as raw bytes,
 * neither decoded nor checked, while load failures and unsupported commands are raised as
 * ERIDOzSATErro.
 */
#include "fiscal/sat/satclass.h"

#include "fiscal/sat/satconfig.h"

#include <QFileInfo>
#include <QRegularExpression>

RIDOzSATClass::RIDOzSATClass(RIDOzSATDono *dono) : fpOwner(dono), fpModeloStr(QStringLiteral("Não Definido"))
{
    // The getters dereference fpOwner without testing it, so a null owner is refused here, before
    // any command can run.
    if (!dono)
        throw ERIDOzSATErro(QStringLiteral("Essa Classe deve ser instanciada por RIDOzSAT"));
}

RIDOzSATClass::~RIDOzSATClass() = default;

// Being noreturn, this lets the base commands below have a QByteArray result and no return
// statement. The message carries the model text, which is "Não Definido" until a derived
// constructor replaces it.
void RIDOzSATClass::ErroAbstract(const char *operacao) const
{
    throw ERIDOzSATErro(QStringLiteral("Procedure: %1 \r\n não implementada para o SAT: %2\r\n")
                            .arg(QString::fromLatin1(operacao), fpModeloStr));
}

void RIDOzSATClass::LoadDLLFunctions() { ErroAbstract("LoadDLLFunctions"); }

void RIDOzSATClass::UnLoadDLLFunctions()
{
    if (!GetNomeDLL().isEmpty() && FBiblioteca.IsLoaded())
        FBiblioteca.Unload();
}

// Checks the path first, then loads the library and looks the name up, so a wrong setting gives a
// clear message instead of the loader's own error.
void RIDOzSATClass::FunctionDetectLibSAT(const char *nome, void *&referencia)
{
    // Because a filled slot is skipped, a changed library name has no effect on it until
    // UnLoadDLLFunctions clears the table.
    if (referencia)
        return;
    const QString dll = GetNomeDLL();
    // Matches a drive letter at the start or a backslash anywhere: "C:/sat/sat.dll" and
    // "sat\sat.dll" are both refused, "/opt/sat/libsat.so" passes.
    static const QRegularExpression windows(QStringLiteral("^[A-Za-z]:|\\\\"));
    if (windows.match(dll).hasMatch())
        throw ERIDOzSATErro(QStringLiteral("A biblioteca do SAT (parâmetro SAT_DLL) está com um caminho do Windows: %1\r\n"
                                           "Informe o caminho completo da biblioteca do fabricante para Linux (.so).")
                                .arg(dll));
    // Only a name with a slash is tested for existence. A bare "libsat.so" goes to Load as it is,
    // since it need not be in the current folder.
    if (dll.contains(QLatin1Char('/')) && !QFileInfo::exists(dll))
        throw ERIDOzSATErro(QStringLiteral("Arquivo não encontrado: ") + dll);
    // Both steps write their reason here, so the message ends with the cause from whichever one
    // failed, loading or lookup.
    QString erro;
    void *p = nullptr;
    if (FBiblioteca.Load(dll, &erro))
        p = FBiblioteca.Symbol(nome, &erro);
    referencia = p;
    if (!p)
        throw ERIDOzSATErro(QStringLiteral("Erro ao carregar a função: %1 na Biblioteca: %2")
                                .arg(QString::fromLatin1(nome), dll) +
                            QStringLiteral("\r\n") + erro);
}

QByteArray RIDOzSATClass::AssociarAssinatura(const QByteArray &, const QByteArray &) { ErroAbstract("AssociarAssinatura"); }
QByteArray RIDOzSATClass::AtivarSAT(int, const QByteArray &, int) { ErroAbstract("AtivarSAT"); }
QByteArray RIDOzSATClass::AtualizarSoftwareSAT() { ErroAbstract("AtualizarSoftwareSAT"); }
QByteArray RIDOzSATClass::BloquearSAT() { ErroAbstract("BloquearSAT"); }
QByteArray RIDOzSATClass::CancelarUltimaVenda(const QByteArray &, const QByteArray &) { ErroAbstract("CancelarUltimaVenda"); }
QByteArray RIDOzSATClass::ComunicarCertificadoICPBRASIL(const QByteArray &) { ErroAbstract("ComunicarCertificadoICPBRASIL"); }
QByteArray RIDOzSATClass::ConfigurarInterfaceDeRede(const QByteArray &) { ErroAbstract("ConfigurarInterfaceDeRede"); }
QByteArray RIDOzSATClass::ConsultarNumeroSessao(int) { ErroAbstract("ConsultarNumeroSessao"); }
QByteArray RIDOzSATClass::ConsultarSAT() { ErroAbstract("ConsultarSAT"); }
QByteArray RIDOzSATClass::ConsultarStatusOperacional() { ErroAbstract("ConsultarStatusOperacional"); }
QByteArray RIDOzSATClass::DesbloquearSAT() { ErroAbstract("DesbloquearSAT"); }
QByteArray RIDOzSATClass::EnviarDadosVenda(const QByteArray &) { ErroAbstract("EnviarDadosVenda"); }
QByteArray RIDOzSATClass::ExtrairLogs() { ErroAbstract("ExtrairLogs"); }
QByteArray RIDOzSATClass::TesteFimAFim(const QByteArray &) { ErroAbstract("TesteFimAFim"); }
QByteArray RIDOzSATClass::TrocarCodigoDeAtivacao(const QByteArray &, int, const QByteArray &) { ErroAbstract("TrocarCodigoDeAtivacao"); }
QByteArray RIDOzSATClass::ConsultarUltimaSessaoFiscal() { ErroAbstract("ConsultarUltimaSessaoFiscal"); }

// ---------------------------------------------------------------------------------------------------

const char *const RIDOzSATDinamico::kFuncoes[16] = {
    "AssociarAssinatura", "AtivarSAT", "AtualizarSoftwareSAT", "BloquearSAT", "CancelarUltimaVenda",
    "ComunicarCertificadoICPBRASIL", "ConfigurarInterfaceDeRede", "ConsultarNumeroSessao", "ConsultarSAT",
    "ConsultarStatusOperacional", "DesbloquearSAT", "EnviarDadosVenda", "ExtrairLogs", "TesteFimAFim",
    "TrocarCodigoDeAtivacao", "ConsultarUltimaSessaoFiscal",
};

namespace {

// Indexes both kFuncoes and xFuncoes, so the order must match the name table:
// fConsultarNumeroSessao is 7 and kFuncoes[7] is "ConsultarNumeroSessao". Moving an entry in just
// one list would call a function through another one's signature.
enum Funcao {
    fAssociarAssinatura, fAtivarSAT, fAtualizarSoftwareSAT, fBloquearSAT, fCancelarUltimaVenda,
    fComunicarCertificadoICPBRASIL, fConfigurarInterfaceDeRede, fConsultarNumeroSessao, fConsultarSAT,
    fConsultarStatusOperacional, fDesbloquearSAT, fEnviarDadosVenda, fExtrairLogs, fTesteFimAFim,
    fTrocarCodigoDeAtivacao, fConsultarUltimaSessaoFiscal
};

using Fn_i = const char *(*)(int);
using Fn_is = const char *(*)(int, const char *);
using Fn_iss = const char *(*)(int, const char *, const char *);
using Fn_isss = const char *(*)(int, const char *, const char *, const char *);
using Fn_isi = const char *(*)(int, const char *, int);
using Fn_iisi = const char *(*)(int, int, const char *, const char *, int);
using Fn_isiss = const char *(*)(int, const char *, int, const char *, const char *);

// The answer belongs to the library: copied at once, never freed.
QByteArray copia(const char *r) { return r ? QByteArray(r) : QByteArray(); }

// Text arguments never go as null pointers.
const char *txt(const QByteArray &b) { return b.constData(); }

} // namespace

RIDOzSATDinamico::RIDOzSATDinamico(RIDOzSATDono *dono, bool stdcall) : RIDOzSATClass(dono)
{
    fpModeloStr = stdcall ? QStringLiteral("Emulador_SAT_Dinamico") : QStringLiteral("Emulador_SAT_Dinamico_cdecl");
}

// The base destructor does not unload, so it is done here. The unload asks the owner for the
// library name, which is why the owner must still exist at this point.
RIDOzSATDinamico::~RIDOzSATDinamico() { UnLoadDLLFunctions(); }

void RIDOzSATDinamico::LoadDLLFunctions()
{
    // Slots 0 to 14 are mandatory and the first one missing raises. Those already found stay set,
    // so a new attempt resumes at the missing one.
    for (int i = 0; i < 15; ++i)
        FunctionDetectLibSAT(kFuncoes[i], xFuncoes[i]);
    // A library without this function still loads; its slot stays null and the command itself
    // raises when called.
    try {
        FunctionDetectLibSAT(kFuncoes[fConsultarUltimaSessaoFiscal], xFuncoes[fConsultarUltimaSessaoFiscal]);
    } catch (const ERIDOzSATErro &) {
        xFuncoes[fConsultarUltimaSessaoFiscal] = nullptr;
    }
}

void RIDOzSATDinamico::UnLoadDLLFunctions()
{
    // After the unload the old addresses point at nothing valid. Clearing them also makes the next
    // load look every name up again.
    RIDOzSATClass::UnLoadDLLFunctions();
    for (void *&p : xFuncoes)
        p = nullptr;
}

// The cast is unchecked: the type given must match the exported function's parameters, and the
// slot must already be filled.
#define QVR_SAT_FN(tipo, f) reinterpret_cast<tipo>(xFuncoes[f])

QByteArray RIDOzSATDinamico::AssociarAssinatura(const QByteArray &CNPJvalue, const QByteArray &assinaturaCNPJs)
{
    // The local copy keeps the code's bytes alive until the library returns. Arguments travel as C
    // strings, so the library sees data only up to the first zero byte.
    const QByteArray cod = GetcodigoDeAtivacao();
    return copia(QVR_SAT_FN(Fn_isss, fAssociarAssinatura)(GetnumeroSessao(), txt(cod), txt(CNPJvalue), txt(assinaturaCNPJs)));
}

QByteArray RIDOzSATDinamico::AtivarSAT(int subComando, const QByteArray &CNPJ, int cUF)
{
    const QByteArray cod = GetcodigoDeAtivacao();
    // Here the subcommand comes before the activation code. It and cUF are both integers, so
    // swapping them would compile unnoticed.
    return copia(QVR_SAT_FN(Fn_iisi, fAtivarSAT)(GetnumeroSessao(), subComando, txt(cod), txt(CNPJ), cUF));
}

QByteArray RIDOzSATDinamico::AtualizarSoftwareSAT()
{
    const QByteArray cod = GetcodigoDeAtivacao();
    return copia(QVR_SAT_FN(Fn_is, fAtualizarSoftwareSAT)(GetnumeroSessao(), txt(cod)));
}

QByteArray RIDOzSATDinamico::BloquearSAT()
{
    const QByteArray cod = GetcodigoDeAtivacao();
    return copia(QVR_SAT_FN(Fn_is, fBloquearSAT)(GetnumeroSessao(), txt(cod)));
}

QByteArray RIDOzSATDinamico::CancelarUltimaVenda(const QByteArray &chave, const QByteArray &dados)
{
    const QByteArray cod = GetcodigoDeAtivacao();
    return copia(QVR_SAT_FN(Fn_isss, fCancelarUltimaVenda)(GetnumeroSessao(), txt(cod), txt(chave), txt(dados)));
}

QByteArray RIDOzSATDinamico::ComunicarCertificadoICPBRASIL(const QByteArray &certificado)
{
    const QByteArray cod = GetcodigoDeAtivacao();
    return copia(QVR_SAT_FN(Fn_iss, fComunicarCertificadoICPBRASIL)(GetnumeroSessao(), txt(cod), txt(certificado)));
}

QByteArray RIDOzSATDinamico::ConfigurarInterfaceDeRede(const QByteArray &dados)
{
    const QByteArray cod = GetcodigoDeAtivacao();
    return copia(QVR_SAT_FN(Fn_iss, fConfigurarInterfaceDeRede)(GetnumeroSessao(), txt(cod), txt(dados)));
}

QByteArray RIDOzSATDinamico::ConsultarNumeroSessao(int cNumeroDeSessao)
{
    const QByteArray cod = GetcodigoDeAtivacao();
    // Two sessions go out: first the number of this query, last the one asked about. Query 200002
    // about sale 100001 sends 200002, the code, 100001.
    return copia(QVR_SAT_FN(Fn_isi, fConsultarNumeroSessao)(GetnumeroSessao(), txt(cod), cNumeroDeSessao));
}

// The one command that sends no activation code, just the session number.
QByteArray RIDOzSATDinamico::ConsultarSAT() { return copia(QVR_SAT_FN(Fn_i, fConsultarSAT)(GetnumeroSessao())); }

QByteArray RIDOzSATDinamico::ConsultarStatusOperacional()
{
    const QByteArray cod = GetcodigoDeAtivacao();
    return copia(QVR_SAT_FN(Fn_is, fConsultarStatusOperacional)(GetnumeroSessao(), txt(cod)));
}

QByteArray RIDOzSATDinamico::DesbloquearSAT()
{
    const QByteArray cod = GetcodigoDeAtivacao();
    return copia(QVR_SAT_FN(Fn_is, fDesbloquearSAT)(GetnumeroSessao(), txt(cod)));
}

QByteArray RIDOzSATDinamico::EnviarDadosVenda(const QByteArray &dadosVenda)
{
    const QByteArray cod = GetcodigoDeAtivacao();
    return copia(QVR_SAT_FN(Fn_iss, fEnviarDadosVenda)(GetnumeroSessao(), txt(cod), txt(dadosVenda)));
}

QByteArray RIDOzSATDinamico::ExtrairLogs()
{
    const QByteArray cod = GetcodigoDeAtivacao();
    return copia(QVR_SAT_FN(Fn_is, fExtrairLogs)(GetnumeroSessao(), txt(cod)));
}

QByteArray RIDOzSATDinamico::TesteFimAFim(const QByteArray &dadosVenda)
{
    const QByteArray cod = GetcodigoDeAtivacao();
    return copia(QVR_SAT_FN(Fn_iss, fTesteFimAFim)(GetnumeroSessao(), txt(cod), txt(dadosVenda)));
}

QByteArray RIDOzSATDinamico::TrocarCodigoDeAtivacao(const QByteArray &codigo, int opcao, const QByteArray &novoCodigo)
{
    // An empty first argument means the owner's current code; otherwise the given one is sent as
    // it is, whatever opcao says.
    const QByteArray cod = codigo.isEmpty() ? GetcodigoDeAtivacao() : codigo;
    // The function takes the new code twice. Both places get the same value, so a mistyped code
    // cannot show up as a mismatch here; comparing two typed entries is up to the caller.
    return copia(QVR_SAT_FN(Fn_isiss, fTrocarCodigoDeAtivacao)(GetnumeroSessao(), txt(cod), opcao, txt(novoCodigo),
                                                              txt(novoCodigo)));
}

QByteArray RIDOzSATDinamico::ConsultarUltimaSessaoFiscal()
{
    // Tested before the call because loading tolerates this slot being null; calling through it
    // would crash the process.
    if (!xFuncoes[fConsultarUltimaSessaoFiscal])
        throw ERIDOzSATErro(QStringLiteral("Erro ao carregar a função: %1 na Biblioteca: %2")
                                .arg(QStringLiteral("ConsultarUltimaSessaoFiscal"), GetNomeDLL()));
    const QByteArray cod = GetcodigoDeAtivacao();
    return copia(QVR_SAT_FN(Fn_is, fConsultarUltimaSessaoFiscal)(GetnumeroSessao(), txt(cod)));
}
