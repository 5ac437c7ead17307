/*
 * Answers the registries' requests by passing each to the subsystem that does it, translating the
 * search definition and its result on the way. The database is reached by calling conexao_ at each
 * use, so no connection is stored; the access control is held by reference and must outlive the
 * object.
 */
#include "app/servicos_registros.h"

#include "invoicing/config/estacao/configurador.h"
#include "platform/acesso/controle_acesso.h"
#include "sales/print/impressao_venda.h"
#include "shell/estacao.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/ferramentas/cartao_cliente.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/frmwebcam.h"

#include <QApplication>
#include <QSqlRecord>

namespace programa {

ServicosRegistros::ServicosRegistros(platform::ControleAcesso& uc, std::function<QSqlDatabase()> conexao)
    : uc_(uc), conexao_(std::move(conexao))
{
}

bool ServicosRegistros::VerificaUsuarioGerente() { return UFuncoesUsuarios::VerficaUsuarioGerente(); }

QString ServicosRegistros::UsuarioAtual() { return uc_.Login(); }

void ServicosRegistros::FichaCliente(int codigo) { shell::ConsultaCadastroCliente(conexao_(), codigo); }

QString ServicosRegistros::WebCam(const QString& aux) { return TFrmWebCam::Capturar(aux, QApplication::activeWindow()); }

std::optional<QVariantMap> ServicosRegistros::Pesquisar(const registries::DefinicaoPesquisa& d)
{
    shell::ConfigPesquisa c;
    c.tabela = d.tabela;
    c.chave = d.chave;
    c.colunaPesquisa = d.colunaPesquisa;
    c.colunas = d.colunas;
    c.filtro = d.filtro;
    c.titulo = d.titulo;
    c.descricoes = d.descricoes;
    // Set just for an advanced search; otherwise the type keeps the default of ConfigPesquisa.
    if (d.avancada) c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    const auto r = shell::ExecutarPesquisa(conexao_(), c);
    // No row chosen is told apart from a row with empty values.
    if (!r) return std::nullopt;
    QVariantMap m;
    // Keyed by column name: if two columns share a name, the later one replaces the earlier.
    for (int i = 0; i < r->count(); ++i) m.insert(r->fieldName(i), r->value(i));
    return m;
}

void ServicosRegistros::ReimprimirVenda(int numero)
{
    // Passed by address to the printer, so it must live until Imprimir returns.
    UFuncoesVendas::ExtrasImpressao extras;
    extras.caminhoLogo = [] { return fiscalconfig::EstacaoFiscal().vCaminhoLogo; };
    UFuncoesVendas::ImpressoraVenda(conexao_(), funcoes::NumeroEstacao(), &extras).Imprimir(numero);
}

}  // namespace programa
