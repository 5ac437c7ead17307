// The fixed-assets registry: assets and their components, a component naming its principal asset.
#include "registries/cadastros/cadastros.h"

#include "registries/controlador.h"

namespace registries {

namespace {

// Declares a form whose hooks guard one link, from a row of `bens` to another row of the same
// table. When the principal's code changes, the change hook first rejects the asset's own code and
// otherwise looks the name up. The save hook runs the same self-link test with the same message,
// so a self-link is refused on save as well. The hooks keep nothing of their own: they work on the
// form's current values.
const QString kCodPrnc = QStringLiteral("cod_prnc");
const QString kNomePrnc = QStringLiteral("nome_prnc");

VerificacaoCodigo verificacaoPrincipal()
{
    return Verificacao(kCodPrnc, kNomePrnc, QStringLiteral("select  nome from bens where codigo = :nCod"));
}

// The typed code is read as a number and turned back into text for the comparison, so codigo "12"
// with a principal of 12 gives true. An asset still without a code never matches, nor does an
// empty or non-numeric principal.
bool proprioPrincipal(const ControladorRegistro& c)
{
    const QString proprio = c.Texto(QStringLiteral("codigo"));
    const auto principal = CodigoDigitado(c.Valor(kCodPrnc));
    return !proprio.isEmpty() && principal && QString::number(*principal) == proprio;
}

const QString kProprioPrincipal = QStringLiteral("Um bem não pode ser o seu próprio bem principal!");

}  // namespace

RegistroDeclaracao CadastroBens()
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmCadastroBens"), QStringLiteral("Cadastro De Bens "), QStringLiteral("bens"));
    d.pesquisaAoSair = true;
    CampoDeclarado tipo = CampoNumero(QStringLiteral("ident_merc"), QStringLiteral("Tipo"), Editor::Escolhas);
    tipo.escolhas = {{1, QStringLiteral("Bem")}, {2, QStringLiteral("Componente")}};
    CampoDeclarado principal = CampoNumero(kCodPrnc, QStringLiteral("Código Conta Cad. Principal"), Editor::CodigoNome);
    principal.pesquisa = {QStringLiteral("bens"), QStringLiteral("codigo"), QStringLiteral("nome"),
                          QStringLiteral("codigo, nome"), QStringLiteral("1 = 1"), QStringLiteral("Pesquisa De Bens ")};
    principal.colunaNome = kNomePrnc;
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), 45), tipo, principal,
                CampoTexto(kNomePrnc, QStringLiteral("Nome Bem Principal")),
                CampoNumero(QStringLiteral("cod_cta"), QStringLiteral("Código Conta Análitico"), Editor::Inteiro),
                CampoNumero(QStringLiteral("nr_parcelas"), QStringLiteral("Nº de Parcelas a serem apropriadas"),
                            Editor::Inteiro)};
    d.aoIncluir = [](ControladorRegistro& c) { c.SetValor(QStringLiteral("ident_merc"), 1); };
    d.habilitado = [](const ControladorRegistro& c, const QString& coluna) {
        if (coluna != kCodPrnc && coluna != kNomePrnc) return true;
        // Type 1 locks both link fields. Type 2 opens them, but only during an insert or change;
        // an unset type reads as 0 and opens them too.
        return c.Editando() && c.Valor(QStringLiteral("ident_merc")).toInt() != 1;
    };
    d.aoMudarValor = [](ControladorRegistro& c, const QString& coluna) {
        if (coluna != kCodPrnc) return;
        // This must come before the look-up: a saved asset's own row is in `bens`, so the look-up
        // would find it and show its name as a valid principal.
        if (proprioPrincipal(c)) {
            c.SetValor(kCodPrnc, QVariant());
            c.SetValor(kNomePrnc, QVariant());
            c.interlocutor().alerta(kProprioPrincipal);
            c.Focar(kCodPrnc);
            return;
        }
        VerificaCodigo(c, verificacaoPrincipal());
    };
    d.validar = [](ControladorRegistro& c) -> std::optional<Recusa> {
        if (proprioPrincipal(c)) return Recusa{kProprioPrincipal, kCodPrnc};
        return std::nullopt;
    };
    return d;
}

}  // namespace registries
