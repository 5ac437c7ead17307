/*
 * Ties the two label windows to the shell by registering a factory under each class name. The
 * factories read the company name, and for the label-printer window the scale settings, when they
 * run rather than at registration. The goods-receipt functions open a window by that same name,
 * fetch the open instance and pass it the entry number. RegistrarFormularios must come first,
 * because it also sets the connection source that the label-sheet function uses.
 */
#include "products/etiquetas/ui/registro.h"

#include "products/etiquetas/ui/frmetiquetas.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/ui/frmlerpesobalanca.h"

namespace etiquetas_ui {

namespace {

QString empresaEtiquetas()
{
    shell::TDMGerais* dm = shell::DMGerais();
    return dm ? dm->ParametrosNFE().Texto(QStringLiteral("emitente_nomefantasia")) : QString();
}

// Lays the station's settings over the defaults of BalancaEtiqueta. A position of 0 or less keeps
// the default: posicao_final_codigo = 0 leaves posicoesCodigo alone, 6 replaces it. The identifier
// is copied even when blank.
etiquetas::BalancaEtiqueta balancaEtiquetas()
{
    etiquetas::BalancaEtiqueta b;
    shell::TDMGerais* dm = shell::DMGerais();
    shell::ConjuntoParametros* p = dm ? dm->Procurar(QStringLiteral("ParametrosBalanca")) : nullptr;
    if (!p || p->Vazio()) return b;
    b.identificador = p->Texto(QStringLiteral("identificador_codigo_balanca")).trimmed();
    if (p->Inteiro(QStringLiteral("posicao_final_codigo")) > 0) b.posicoesCodigo = p->Inteiro(QStringLiteral("posicao_final_codigo"));
    if (p->Inteiro(QStringLiteral("posicao_final_valor")) > 0) b.posicoesValor = p->Inteiro(QStringLiteral("posicao_final_valor"));
    return b;
}

// The weight of a weighed product from the station's scale (its settings in ParametrosBalanca).
std::optional<Decimal> pesoEtiquetas(QString* un)
{
    shell::TDMGerais* dm = shell::DMGerais();
    shell::ConjuntoParametros* p = dm ? dm->Procurar(QStringLiteral("ParametrosBalanca")) : nullptr;
    if (!p || p->Vazio()) return std::nullopt;
    bool converter = false;
    // A NUMERO_LEITURA of 0 or less is passed as 1.
    const Decimal peso = funcoes::LerPesoBalanca(
        p->Texto(QStringLiteral("MODELO")), p->Texto(QStringLiteral("PORTA")), p->Inteiro(QStringLiteral("BAUD")),
        p->Inteiro(QStringLiteral("DATA")), std::max(1, p->Inteiro(QStringLiteral("NUMERO_LEITURA"))), converter,
        QStringLiteral("#,##0.000"), 3, p->Logico(QStringLiteral("CONVERTER_KG_UN")));
    // Zero counts as not read, so *un stays untouched.
    if (peso.isZero()) return std::nullopt;
    if (converter && un) *un = QStringLiteral("UN");
    return peso;
}

// Shared slot for the connection source, returned by reference so that registration can assign it;
// it is empty until then.
std::function<QSqlDatabase()>& conexaoEtiquetas()
{
    static std::function<QSqlDatabase()> c;
    return c;
}

}  // namespace

void RegistrarFormularios(std::function<QSqlDatabase()> conexao, int estacao, std::function<QString()> logo)
{
    conexaoEtiquetas() = conexao;
    // Captured by copy, since the factory may run after the parameters are gone.
    shell::Formularios().Registrar(QStringLiteral("TFrmImpEtiquetasProdutosNomePreco"), [conexao, estacao, logo] {
        ContextoEtiquetas ctx;
        ctx.estacao = estacao;
        ctx.empresa = empresaEtiquetas();
        ctx.logo = logo ? logo() : QString();
        ctx.balanca = balancaEtiquetas();
        ctx.lerPeso = pesoEtiquetas;
        return shell::Aberta{new TFrmImpEtiquetasProdutosNomePreco(conexao(), ctx), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmRelatorioEmissaoEtiquetaProduto"), [conexao] {
        return shell::Aberta{new TFrmRelatorioEmissaoEtiquetaProduto(conexao(), empresaEtiquetas()), true};
    });
}

bool EtiquetasDaEntrada(int numeroEntrada)
{
    const QString classe = QStringLiteral("TFrmImpEtiquetasProdutosNomePreco");
    shell::AbrirForm(classe, shell::vUserControl(), QStringLiteral("Etiquetas Produtos Nome/Preço"));
    // qobject_cast yields null for a null pointer or another class, so a window that did not open
    // ends in false.
    auto* f = qobject_cast<TFrmImpEtiquetasProdutosNomePreco*>(shell::FormAberto(classe));
    if (!f) return false;
    FilaEtiquetas(*f, numeroEntrada);
    return true;
}

bool EtiquetasFolhaDaEntrada(int numeroEntrada)
{
    const QString classe = QStringLiteral("TFrmRelatorioEmissaoEtiquetaProduto");
    shell::AbrirForm(classe, shell::vUserControl(), QStringLiteral("Emissão De Etiquetas De Produtos"));
    auto* f = qobject_cast<TFrmRelatorioEmissaoEtiquetaProduto*>(shell::FormAberto(classe));
    // Calling an empty std::function would throw, hence the second test.
    if (!f || !conexaoEtiquetas()) return false;
    ListaEtiquetasFolha(*f, conexaoEtiquetas()(), numeroEntrada);
    return true;
}

}  // namespace etiquetas_ui
