/*
 * Gives the goods-receipt windows one way to run an action and to look up a code.
 * ExecutarAcaoEntrada turns exceptions into messages and reports success as a bool, so that a
 * window closes or moves on only after true; PesquisarCodigoEntrada copies a PesquisaEntrada into
 * the shell's own search configuration and hands back the chosen key.
 */
#include "products/entrada/ui/acoes_entrada.h"

#include "products/entrada/documento.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/ui/frmpesquisa.h"

namespace Entrada {

bool ExecutarAcaoEntrada(const std::function<void()>& acao)
{
    try {
        acao();
        return true;
    } catch (const EEntrada& e) {
        // A refusal by the entry's rules carries text meant for the user, so it is shown
        // unchanged; other failures go through the longer message below.
        funcoes::Alerta(e.Message());
    } catch (const std::exception& e) {
        // done again over a write that stands, an item, an instalment or a payment would count twice
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Ocorreu um erro inesperado: ") + funcoes::MensagemErroUsuario(e),
            {QStringLiteral("a entrada era gravada"), QStringLiteral("a alteração foi gravada"),
             QStringLiteral("a entrada reaberta (itens, parcelas, pagamentos e se já foi lançada)"),
             QStringLiteral("repetir a alteração"), {}}));
    }
    // Both failures end here after their message, so the caller has nothing more to show.
    return false;
}

const QString kDicaCadastroProdutos = QStringLiteral("Clique Aqui para Abrir Cadastro de Produtos..!");

void AbrirCadastroProdutos()
{
    shell::AbrirForm(QStringLiteral("TFrmCadastroProdutos"), shell::vUserControl(), QStringLiteral("Cadastro de Produtos"),
                     {}, true);
}

std::optional<QVariant> PesquisarCodigoEntrada(QSqlDatabase db, const PesquisaEntrada& p, QWidget* pai,
                                               const QString& filtro)
{
    shell::ConfigPesquisa c;
    c.tabela = p.tabela;
    c.chave = p.chave;
    c.colunaPesquisa = p.colunaPesquisa;
    c.colunas = p.colunas;
    c.descricoes = p.descricoes;
    c.titulo = p.titulo;
    c.nome = p.nome;
    c.filtro = filtro;
    c.tipo = p.avancada ? shell::TPesquisaDadosTipoPesquisa::pdAvancada : shell::TPesquisaDadosTipoPesquisa::pdSimples;
    // opened by F6 in a code: the name typed right behind the key is the search's
    const auto r = shell::ExecutarPesquisa(db, c, pai, true);
    // Kept apart from a chosen row whose key is null or zero, which still comes back as a value.
    if (!r) return std::nullopt;
    return r->value(p.chave);
}

}  // namespace Entrada
