// The hotel's rooms: number (given by the database), registration date, name and description. The
// stay columns of the same rows are the stay window's, never this registry's.
#include "registries/cadastros/cadastros.h"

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
    return d;
}

}  // namespace registries
