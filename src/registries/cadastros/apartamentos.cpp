// The hotel's rooms: number (given by the database), registration date, name and description. The
// stay columns of the same rows are the stay window's, never this registry's; the services linked
// to the room are listed under its fields.
#include "registries/cadastros/cadastros.h"
#include "registries/controlador.h"
#include "registries/ui/painel_servicos_apartamento.h"

#include <QPointer>

#include <memory>

namespace registries {

RegistroDeclaracao CadastroApartamentos()
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmCadastroApartamentos"), QStringLiteral("Cadastro De Apartamentos"),
                                      QStringLiteral("apartamentos1"));
    d.chave = QStringLiteral("numero");
    d.pesquisaAoSair = true;
    d.colunasPesquisa = {QStringLiteral("numero"), QStringLiteral("nome"), QStringLiteral("descricao")};
    CampoDeclarado numero = CampoCodigo(QStringLiteral("Número"));
    numero.coluna = QStringLiteral("numero");
    CampoDeclarado data = CampoNumero(QStringLiteral("data_cadastro"), QStringLiteral("Data"), Editor::Data);
    data.somenteLeitura = true;
    CampoDeclarado descricao = CampoTexto(QStringLiteral("descricao"),
                                          QStringLiteral("Descrição (Ex: Possui Suite, Hidromassagem etc...)"), 60);
    descricao.editor = Editor::Memo;
    d.campos = {numero, data, CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), 45), descricao};
    // the linked services follow the room shown; a room being included has none yet
    auto painel = std::make_shared<QPointer<PainelServicosApartamento>>();
    d.painelDados = [painel](ControladorRegistro& c) {
        *painel = new PainelServicosApartamento(c.Banco());
        return static_cast<QWidget*>(painel->data());
    };
    d.aoMudarLinha = [painel](ControladorRegistro& c) {
        if (*painel) (*painel)->Carregar(c.Valor(QStringLiteral("numero")).toInt(), c.Texto(QStringLiteral("nome")));
    };
    d.aoIncluir = [painel](ControladorRegistro&) {
        if (*painel) (*painel)->Carregar(0, QString());
    };
    return d;
}

}  // namespace registries
