// The agenda's two lists: the service types, each with the weekdays on which it may not be booked,
// and the studios. Opened from the agenda window.
#include "registries/cadastros/cadastros.h"

namespace registries {

RegistroDeclaracao CadastroTiposServicosAgenda()
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmCadastroTiposServicosAgenda"),
                                      QStringLiteral("Cadastro de tipos serviços agenda"),
                                      QStringLiteral("tab_tipos_servicos_agenda"));
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), 45)};
    const char* dias[][2] = {{"segunda", "Segunda"}, {"terca", "Terça"},   {"quarta", "Quarta"}, {"quinta", "Quinta"},
                             {"sexta", "Sexta"},     {"sabado", "Sábado"}, {"domingo", "Domingo"}};
    for (const auto& dia : dias) {
        CampoDeclarado c = CampoNumero(QString::fromLatin1(dia[0]), QString::fromUtf8(dia[1]), Editor::Caixa);
        d.campos.push_back(c);
    }
    return d;
}

RegistroDeclaracao CadastroStudiosAgenda()
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmCadastroStudiosAgenda"), QStringLiteral("Cadastro de estúdios agenda"),
                                      QStringLiteral("tab_studios_agenda"));
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), 45)};
    return d;
}

}  // namespace registries
