/* A Bison parser, made by GNU Bison 3.8.2.  */

/* Bison implementation for Yacc-like parsers in C

   Copyright (C) 1984, 1989-1990, 2000-2015, 2018-2021 Free Software Foundation,
   Inc.

   This program is free software: you can redistribute it and/or modify
   it under the terms of the GNU General Public License as published by
   the Free Software Foundation, either version 3 of the License, or
   (at your option) any later version.

   This program is distributed in the hope that it will be useful,
   but WITHOUT ANY WARRANTY; without even the implied warranty of
   MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the
   GNU General Public License for more details.

   You should have received a copy of the GNU General Public License
   along with this program.  If not, see <https://www.gnu.org/licenses/>.  */

/* As a special exception, you may create a larger work that contains
   part or all of the Bison parser skeleton and distribute that work
   under terms of your choice, so long as that work isn't itself a
   parser generator using the skeleton or a modified version thereof
   as a parser skeleton.  Alternatively, if you modify or redistribute
   the parser skeleton itself, you may (at your option) remove this
   special exception, which will cause the skeleton and the resulting
   Bison output files to be licensed under the GNU General Public
   License without this special exception.

   This special exception was added by the Free Software Foundation in
   version 2.2 of Bison.  */

/* C LALR(1) parser skeleton written by Richard Stallman, by
   simplifying the original so-called "semantic" parser.  */

/* DO NOT RELY ON FEATURES THAT ARE NOT DOCUMENTED in the manual,
   especially those whose name start with YY_ or yy_.  They are
   private implementation details that can be changed or removed.  */

/* All symbols defined below should begin with yy or YY, to avoid
   infringing on user name space.  This should be done even for local
   variables, as they might otherwise be expanded by user macros.
   There are some unavoidable exceptions within include files to
   define necessary library symbols; they are noted "INFRINGES ON
   USER NAME SPACE" below.  */

/* Identify Bison output, and Bison version.  */
#define YYBISON 30802

/* Bison version string.  */
#define YYBISON_VERSION "3.8.2"

/* Skeleton name.  */
#define YYSKELETON_NAME "yacc.c"

/* Pure parsers.  */
#define YYPURE 2

/* Push parsers.  */
#define YYPUSH 0

/* Pull parsers.  */
#define YYPULL 1

/* "%code top" blocks.  */
#line 5 "grammar.y"

#include <cstdlib>
#include <cstring>
#include <string>

#line 74 "grammar.tab.cpp"




# ifndef YY_CAST
#  ifdef __cplusplus
#   define YY_CAST(Type, Val) static_cast<Type> (Val)
#   define YY_REINTERPRET_CAST(Type, Val) reinterpret_cast<Type> (Val)
#  else
#   define YY_CAST(Type, Val) ((Type) (Val))
#   define YY_REINTERPRET_CAST(Type, Val) ((Type) (Val))
#  endif
# endif
# ifndef YY_NULLPTR
#  if defined __cplusplus
#   if 201103L <= __cplusplus
#    define YY_NULLPTR nullptr
#   else
#    define YY_NULLPTR 0
#   endif
#  else
#   define YY_NULLPTR ((void*)0)
#  endif
# endif

#include "grammar.tab.h"
/* Symbol kind.  */
enum yysymbol_kind_t
{
  YYSYMBOL_YYEMPTY = -2,
  YYSYMBOL_YYEOF = 0,                      /* "end of file"  */
  YYSYMBOL_YYerror = 1,                    /* error  */
  YYSYMBOL_YYUNDEF = 2,                    /* "invalid token"  */
  YYSYMBOL_T_AMPERSAND = 3,                /* "&"  */
  YYSYMBOL_T_TICK = 4,                     /* "'"  */
  YYSYMBOL_T_LPAREN = 5,                   /* "("  */
  YYSYMBOL_T_RPAREN = 6,                   /* ")"  */
  YYSYMBOL_T_POWER = 7,                    /* "**"  */
  YYSYMBOL_T_STAR = 8,                     /* "*"  */
  YYSYMBOL_T_PLUS = 9,                     /* "+"  */
  YYSYMBOL_T_COMMA = 10,                   /* ","  */
  YYSYMBOL_T_MINUS = 11,                   /* "-"  */
  YYSYMBOL_T_ASSIGN = 12,                  /* ":="  */
  YYSYMBOL_T_COLON = 13,                   /* ":"  */
  YYSYMBOL_T_SEMICOLON = 14,               /* ";"  */
  YYSYMBOL_T_LE = 15,                      /* "<="  */
  YYSYMBOL_T_BOX = 16,                     /* "<>"  */
  YYSYMBOL_T_LT = 17,                      /* "<"  */
  YYSYMBOL_T_ARROW = 18,                   /* "=>"  */
  YYSYMBOL_T_EQ = 19,                      /* "="  */
  YYSYMBOL_T_GE = 20,                      /* ">="  */
  YYSYMBOL_T_GT = 21,                      /* ">"  */
  YYSYMBOL_T_BAR = 22,                     /* "|"  */
  YYSYMBOL_T_BANG = 23,                    /* "!"  */
  YYSYMBOL_T_NE = 24,                      /* "/="  */
  YYSYMBOL_T_DOT = 25,                     /* "."  */
  YYSYMBOL_T_SLASH = 26,                   /* "/"  */
  YYSYMBOL_IDENTIFIER = 27,                /* IDENTIFIER  */
  YYSYMBOL_DECIMAL_INTEGER = 28,           /* DECIMAL_INTEGER  */
  YYSYMBOL_DECIMAL_REAL = 29,              /* DECIMAL_REAL  */
  YYSYMBOL_CHARACTER_LITERAL = 30,         /* CHARACTER_LITERAL  */
  YYSYMBOL_STRING_LITERAL = 31,            /* STRING_LITERAL  */
  YYSYMBOL_BIT_STRING_B = 32,              /* BIT_STRING_B  */
  YYSYMBOL_BIT_STRING_O = 33,              /* BIT_STRING_O  */
  YYSYMBOL_BIT_STRING_X = 34,              /* BIT_STRING_X  */
  YYSYMBOL_OPERATOR_SYMBOL = 35,           /* OPERATOR_SYMBOL  */
  YYSYMBOL_ABS = 36,                       /* ABS  */
  YYSYMBOL_ACCESS = 37,                    /* ACCESS  */
  YYSYMBOL_AFTER = 38,                     /* AFTER  */
  YYSYMBOL_ALIAS = 39,                     /* ALIAS  */
  YYSYMBOL_ALL = 40,                       /* ALL  */
  YYSYMBOL_AND = 41,                       /* AND  */
  YYSYMBOL_ARCHITECTURE = 42,              /* ARCHITECTURE  */
  YYSYMBOL_ARRAY = 43,                     /* ARRAY  */
  YYSYMBOL_ASSERT = 44,                    /* ASSERT  */
  YYSYMBOL_ATTRIBUTE = 45,                 /* ATTRIBUTE  */
  YYSYMBOL_BEGIN_ = 46,                    /* BEGIN_  */
  YYSYMBOL_BLOCK = 47,                     /* BLOCK  */
  YYSYMBOL_BODY = 48,                      /* BODY  */
  YYSYMBOL_BUFFER = 49,                    /* BUFFER  */
  YYSYMBOL_BUS = 50,                       /* BUS  */
  YYSYMBOL_CASE = 51,                      /* CASE  */
  YYSYMBOL_COMPONENT = 52,                 /* COMPONENT  */
  YYSYMBOL_CONFIGURATION = 53,             /* CONFIGURATION  */
  YYSYMBOL_CONSTANT = 54,                  /* CONSTANT  */
  YYSYMBOL_DISCONNECT = 55,                /* DISCONNECT  */
  YYSYMBOL_DOWNTO = 56,                    /* DOWNTO  */
  YYSYMBOL_ELSE = 57,                      /* ELSE  */
  YYSYMBOL_ELSIF = 58,                     /* ELSIF  */
  YYSYMBOL_END = 59,                       /* END  */
  YYSYMBOL_ENTITY = 60,                    /* ENTITY  */
  YYSYMBOL_EXIT = 61,                      /* EXIT  */
  YYSYMBOL_FILE_ = 62,                     /* FILE_  */
  YYSYMBOL_FOR = 63,                       /* FOR  */
  YYSYMBOL_FUNCTION = 64,                  /* FUNCTION  */
  YYSYMBOL_GENERATE = 65,                  /* GENERATE  */
  YYSYMBOL_GENERIC = 66,                   /* GENERIC  */
  YYSYMBOL_GUARDED = 67,                   /* GUARDED  */
  YYSYMBOL_IF = 68,                        /* IF  */
  YYSYMBOL_INOUT = 69,                     /* INOUT  */
  YYSYMBOL_IN = 70,                        /* IN  */
  YYSYMBOL_IS = 71,                        /* IS  */
  YYSYMBOL_LABEL = 72,                     /* LABEL  */
  YYSYMBOL_LIBRARY = 73,                   /* LIBRARY  */
  YYSYMBOL_LINKAGE = 74,                   /* LINKAGE  */
  YYSYMBOL_LOOP = 75,                      /* LOOP  */
  YYSYMBOL_MAP = 76,                       /* MAP  */
  YYSYMBOL_MOD = 77,                       /* MOD  */
  YYSYMBOL_NAND = 78,                      /* NAND  */
  YYSYMBOL_NEW = 79,                       /* NEW  */
  YYSYMBOL_NEXT = 80,                      /* NEXT  */
  YYSYMBOL_NOR = 81,                       /* NOR  */
  YYSYMBOL_NOT = 82,                       /* NOT  */
  YYSYMBOL_NULL_ = 83,                     /* NULL_  */
  YYSYMBOL_OF = 84,                        /* OF  */
  YYSYMBOL_ON = 85,                        /* ON  */
  YYSYMBOL_OPEN = 86,                      /* OPEN  */
  YYSYMBOL_OR = 87,                        /* OR  */
  YYSYMBOL_OTHERS = 88,                    /* OTHERS  */
  YYSYMBOL_OUT = 89,                       /* OUT  */
  YYSYMBOL_PACKAGE = 90,                   /* PACKAGE  */
  YYSYMBOL_PORT = 91,                      /* PORT  */
  YYSYMBOL_PROCEDURE = 92,                 /* PROCEDURE  */
  YYSYMBOL_PROCESS = 93,                   /* PROCESS  */
  YYSYMBOL_RANGE = 94,                     /* RANGE  */
  YYSYMBOL_RECORD = 95,                    /* RECORD  */
  YYSYMBOL_REGISTER = 96,                  /* REGISTER  */
  YYSYMBOL_REM = 97,                       /* REM  */
  YYSYMBOL_REPORT = 98,                    /* REPORT  */
  YYSYMBOL_RETURN = 99,                    /* RETURN  */
  YYSYMBOL_SELECT = 100,                   /* SELECT  */
  YYSYMBOL_SEVERITY = 101,                 /* SEVERITY  */
  YYSYMBOL_SIGNAL = 102,                   /* SIGNAL  */
  YYSYMBOL_SUBTYPE = 103,                  /* SUBTYPE  */
  YYSYMBOL_THEN = 104,                     /* THEN  */
  YYSYMBOL_TO = 105,                       /* TO  */
  YYSYMBOL_TRANSPORT = 106,                /* TRANSPORT  */
  YYSYMBOL_TYPE = 107,                     /* TYPE  */
  YYSYMBOL_UNITS = 108,                    /* UNITS  */
  YYSYMBOL_UNTIL = 109,                    /* UNTIL  */
  YYSYMBOL_USE = 110,                      /* USE  */
  YYSYMBOL_VARIABLE = 111,                 /* VARIABLE  */
  YYSYMBOL_WAIT = 112,                     /* WAIT  */
  YYSYMBOL_WHEN = 113,                     /* WHEN  */
  YYSYMBOL_WHILE = 114,                    /* WHILE  */
  YYSYMBOL_WITH = 115,                     /* WITH  */
  YYSYMBOL_XOR = 116,                      /* XOR  */
  YYSYMBOL_POSPONED = 117,                 /* POSPONED  */
  YYSYMBOL_PURE = 118,                     /* PURE  */
  YYSYMBOL_IMPURE = 119,                   /* IMPURE  */
  YYSYMBOL_SHARED = 120,                   /* SHARED  */
  YYSYMBOL_GROUP = 121,                    /* GROUP  */
  YYSYMBOL_LITERAL = 122,                  /* LITERAL  */
  YYSYMBOL_XNOR = 123,                     /* XNOR  */
  YYSYMBOL_REJECT = 124,                   /* REJECT  */
  YYSYMBOL_INERTIAL = 125,                 /* INERTIAL  */
  YYSYMBOL_UNAFFECTED = 126,               /* UNAFFECTED  */
  YYSYMBOL_T_LBRACKET = 127,               /* "["  */
  YYSYMBOL_T_RBRACKET = 128,               /* "]"  */
  YYSYMBOL_SLL = 129,                      /* SLL  */
  YYSYMBOL_SRL = 130,                      /* SRL  */
  YYSYMBOL_SLA = 131,                      /* SLA  */
  YYSYMBOL_SRA = 132,                      /* SRA  */
  YYSYMBOL_ROL = 133,                      /* ROL  */
  YYSYMBOL_ROR = 134,                      /* ROR  */
  YYSYMBOL_YYACCEPT = 135,                 /* $accept  */
  YYSYMBOL_design_file = 136,              /* design_file  */
  YYSYMBOL_design_units = 137,             /* design_units  */
  YYSYMBOL_design_unit = 138,              /* design_unit  */
  YYSYMBOL_library_unit = 139,             /* library_unit  */
  YYSYMBOL_primary_unit = 140,             /* primary_unit  */
  YYSYMBOL_secondary_unit = 141,           /* secondary_unit  */
  YYSYMBOL_library_clause_decl = 142,      /* library_clause_decl  */
  YYSYMBOL_logical_name_list = 143,        /* logical_name_list  */
  YYSYMBOL_logical_name_tail = 144,        /* logical_name_tail  */
  YYSYMBOL_context_clause = 145,           /* context_clause  */
  YYSYMBOL_context_items = 146,            /* context_items  */
  YYSYMBOL_context_item = 147,             /* context_item  */
  YYSYMBOL_abstract_literal = 148,         /* abstract_literal  */
  YYSYMBOL_entity_declaration = 149,       /* entity_declaration  */
  YYSYMBOL_150_1 = 150,                    /* $@1  */
  YYSYMBOL_opt_entity_word = 151,          /* opt_entity_word  */
  YYSYMBOL_opt_port_clause = 152,          /* opt_port_clause  */
  YYSYMBOL_opt_generic_clause = 153,       /* opt_generic_clause  */
  YYSYMBOL_port_clause = 154,              /* port_clause  */
  YYSYMBOL_generic_clause = 155,           /* generic_clause  */
  YYSYMBOL_port_list = 156,                /* port_list  */
  YYSYMBOL_port_tail = 157,                /* port_tail  */
  YYSYMBOL_port_declaration = 158,         /* port_declaration  */
  YYSYMBOL_opt_signal_word = 159,          /* opt_signal_word  */
  YYSYMBOL_opt_port_mode = 160,            /* opt_port_mode  */
  YYSYMBOL_opt_bus = 161,                  /* opt_bus  */
  YYSYMBOL_opt_default_value = 162,        /* opt_default_value  */
  YYSYMBOL_generic_list = 163,             /* generic_list  */
  YYSYMBOL_generic_tail = 164,             /* generic_tail  */
  YYSYMBOL_generic_declaration = 165,      /* generic_declaration  */
  YYSYMBOL_opt_constant_word = 166,        /* opt_constant_word  */
  YYSYMBOL_opt_in_mode = 167,              /* opt_in_mode  */
  YYSYMBOL_entity_declarative_part = 168,  /* entity_declarative_part  */
  YYSYMBOL_entity_declarative_items = 169, /* entity_declarative_items  */
  YYSYMBOL_entity_declarative_item = 170,  /* entity_declarative_item  */
  YYSYMBOL_opt_entity_statement_part = 171, /* opt_entity_statement_part  */
  YYSYMBOL_entity_statement_part = 172,    /* entity_statement_part  */
  YYSYMBOL_entity_statements = 173,        /* entity_statements  */
  YYSYMBOL_entity_statement = 174,         /* entity_statement  */
  YYSYMBOL_architecture_body = 175,        /* architecture_body  */
  YYSYMBOL_176_2 = 176,                    /* $@2  */
  YYSYMBOL_177_3 = 177,                    /* $@3  */
  YYSYMBOL_opt_architecture_word = 178,    /* opt_architecture_word  */
  YYSYMBOL_architecture_declarative_part = 179, /* architecture_declarative_part  */
  YYSYMBOL_block_declarative_items = 180,  /* block_declarative_items  */
  YYSYMBOL_block_declarative_item = 181,   /* block_declarative_item  */
  YYSYMBOL_architecture_statement_part = 182, /* architecture_statement_part  */
  YYSYMBOL_configuration_declaration = 183, /* configuration_declaration  */
  YYSYMBOL_184_4 = 184,                    /* $@4  */
  YYSYMBOL_opt_configuration_word = 185,   /* opt_configuration_word  */
  YYSYMBOL_configuration_declarative_part = 186, /* configuration_declarative_part  */
  YYSYMBOL_configuration_declarative_items = 187, /* configuration_declarative_items  */
  YYSYMBOL_configuration_declarative_item = 188, /* configuration_declarative_item  */
  YYSYMBOL_block_configuration = 189,      /* block_configuration  */
  YYSYMBOL_block_configuration_uses = 190, /* block_configuration_uses  */
  YYSYMBOL_configuration_items = 191,      /* configuration_items  */
  YYSYMBOL_block_specification = 192,      /* block_specification  */
  YYSYMBOL_opt_block_index = 193,          /* opt_block_index  */
  YYSYMBOL_block_index = 194,              /* block_index  */
  YYSYMBOL_configuration_item = 195,       /* configuration_item  */
  YYSYMBOL_component_configuration = 196,  /* component_configuration  */
  YYSYMBOL_197_5 = 197,                    /* $@5  */
  YYSYMBOL_opt_binding = 198,              /* opt_binding  */
  YYSYMBOL_opt_block_configuration = 199,  /* opt_block_configuration  */
  YYSYMBOL_package_declaration = 200,      /* package_declaration  */
  YYSYMBOL_201_6 = 201,                    /* $@6  */
  YYSYMBOL_opt_package_word = 202,         /* opt_package_word  */
  YYSYMBOL_package_declarative_part = 203, /* package_declarative_part  */
  YYSYMBOL_package_declarative_items = 204, /* package_declarative_items  */
  YYSYMBOL_package_declarative_item = 205, /* package_declarative_item  */
  YYSYMBOL_package_body = 206,             /* package_body  */
  YYSYMBOL_207_7 = 207,                    /* $@7  */
  YYSYMBOL_opt_package_body_words = 208,   /* opt_package_body_words  */
  YYSYMBOL_package_body_declarative_part = 209, /* package_body_declarative_part  */
  YYSYMBOL_package_body_declarative_items = 210, /* package_body_declarative_items  */
  YYSYMBOL_package_body_declarative_item = 211, /* package_body_declarative_item  */
  YYSYMBOL_subprogram_declaration = 212,   /* subprogram_declaration  */
  YYSYMBOL_subprogram_specification = 213, /* subprogram_specification  */
  YYSYMBOL_opt_purity = 214,               /* opt_purity  */
  YYSYMBOL_designator = 215,               /* designator  */
  YYSYMBOL_operator_symbol = 216,          /* operator_symbol  */
  YYSYMBOL_opt_procedure_parameters = 217, /* opt_procedure_parameters  */
  YYSYMBOL_procedure_parameter_tail = 218, /* procedure_parameter_tail  */
  YYSYMBOL_procedure_parameter = 219,      /* procedure_parameter  */
  YYSYMBOL_opt_procedure_parameter_class = 220, /* opt_procedure_parameter_class  */
  YYSYMBOL_opt_procedure_parameter_mode = 221, /* opt_procedure_parameter_mode  */
  YYSYMBOL_opt_function_parameters = 222,  /* opt_function_parameters  */
  YYSYMBOL_function_parameter_tail = 223,  /* function_parameter_tail  */
  YYSYMBOL_function_parameter = 224,       /* function_parameter  */
  YYSYMBOL_opt_function_parameter_class = 225, /* opt_function_parameter_class  */
  YYSYMBOL_opt_function_parameter_mode = 226, /* opt_function_parameter_mode  */
  YYSYMBOL_subprogram_declarative_items = 227, /* subprogram_declarative_items  */
  YYSYMBOL_subprogram_declarative_item = 228, /* subprogram_declarative_item  */
  YYSYMBOL_subprogram_body = 229,          /* subprogram_body  */
  YYSYMBOL_opt_subprogram_kind = 230,      /* opt_subprogram_kind  */
  YYSYMBOL_opt_designator = 231,           /* opt_designator  */
  YYSYMBOL_range_constraint = 232,         /* range_constraint  */
  YYSYMBOL_range = 233,                    /* range  */
  YYSYMBOL_direction = 234,                /* direction  */
  YYSYMBOL_enumeration_type_definition = 235, /* enumeration_type_definition  */
  YYSYMBOL_enumeration_literal_tail = 236, /* enumeration_literal_tail  */
  YYSYMBOL_enumeration_literal = 237,      /* enumeration_literal  */
  YYSYMBOL_integer_type_definition = 238,  /* integer_type_definition  */
  YYSYMBOL_physical_type_definition = 239, /* physical_type_definition  */
  YYSYMBOL_secondary_unit_declarations = 240, /* secondary_unit_declarations  */
  YYSYMBOL_primary_unit_declaration = 241, /* primary_unit_declaration  */
  YYSYMBOL_secondary_unit_declaration = 242, /* secondary_unit_declaration  */
  YYSYMBOL_physical_unit_value = 243,      /* physical_unit_value  */
  YYSYMBOL_opt_abstract_literal = 244,     /* opt_abstract_literal  */
  YYSYMBOL_array_type_definition = 245,    /* array_type_definition  */
  YYSYMBOL_unconstrained_array_definition = 246, /* unconstrained_array_definition  */
  YYSYMBOL_index_subtype_tail = 247,       /* index_subtype_tail  */
  YYSYMBOL_index_subtype_definition = 248, /* index_subtype_definition  */
  YYSYMBOL_constrained_array_definition = 249, /* constrained_array_definition  */
  YYSYMBOL_index_constraint_list = 250,    /* index_constraint_list  */
  YYSYMBOL_discrete_range_tail = 251,      /* discrete_range_tail  */
  YYSYMBOL_discrete_range = 252,           /* discrete_range  */
  YYSYMBOL_record_type_definition = 253,   /* record_type_definition  */
  YYSYMBOL_element_declarations = 254,     /* element_declarations  */
  YYSYMBOL_element_declaration = 255,      /* element_declaration  */
  YYSYMBOL_identifier_list = 256,          /* identifier_list  */
  YYSYMBOL_identifier_list_tail = 257,     /* identifier_list_tail  */
  YYSYMBOL_element_subtype_definition = 258, /* element_subtype_definition  */
  YYSYMBOL_access_type_definition = 259,   /* access_type_definition  */
  YYSYMBOL_incomplete_type_declaration = 260, /* incomplete_type_declaration  */
  YYSYMBOL_file_type_definition = 261,     /* file_type_definition  */
  YYSYMBOL_type_declaration = 262,         /* type_declaration  */
  YYSYMBOL_full_type_declaration = 263,    /* full_type_declaration  */
  YYSYMBOL_identifier = 264,               /* identifier  */
  YYSYMBOL_subtype_decl = 265,             /* subtype_decl  */
  YYSYMBOL_subtype_ind = 266,              /* subtype_ind  */
  YYSYMBOL_opt_constraint = 267,           /* opt_constraint  */
  YYSYMBOL_resolution_function_name = 268, /* resolution_function_name  */
  YYSYMBOL_dotted_name = 269,              /* dotted_name  */
  YYSYMBOL_type_mark = 270,                /* type_mark  */
  YYSYMBOL_constraint = 271,               /* constraint  */
  YYSYMBOL_constant_declaration = 272,     /* constant_declaration  */
  YYSYMBOL_signal_declaration = 273,       /* signal_declaration  */
  YYSYMBOL_opt_signal_kind = 274,          /* opt_signal_kind  */
  YYSYMBOL_signal_kind = 275,              /* signal_kind  */
  YYSYMBOL_variable_declaration = 276,     /* variable_declaration  */
  YYSYMBOL_shared_variable_declaration = 277, /* shared_variable_declaration  */
  YYSYMBOL_file_declaration = 278,         /* file_declaration  */
  YYSYMBOL_opt_file_open_information = 279, /* opt_file_open_information  */
  YYSYMBOL_opt_file_open_kind = 280,       /* opt_file_open_kind  */
  YYSYMBOL_association_list = 281,         /* association_list  */
  YYSYMBOL_association_tail = 282,         /* association_tail  */
  YYSYMBOL_association_element = 283,      /* association_element  */
  YYSYMBOL_actual_part = 284,              /* actual_part  */
  YYSYMBOL_alias_declaration = 285,        /* alias_declaration  */
  YYSYMBOL_alias_designator = 286,         /* alias_designator  */
  YYSYMBOL_opt_alias_subtype = 287,        /* opt_alias_subtype  */
  YYSYMBOL_alias_name = 288,               /* alias_name  */
  YYSYMBOL_character_literal = 289,        /* character_literal  */
  YYSYMBOL_signature = 290,                /* signature  */
  YYSYMBOL_opt_signature_types = 291,      /* opt_signature_types  */
  YYSYMBOL_signature_type_tail = 292,      /* signature_type_tail  */
  YYSYMBOL_opt_signature_return = 293,     /* opt_signature_return  */
  YYSYMBOL_attribute_declaration = 294,    /* attribute_declaration  */
  YYSYMBOL_component_declaration = 295,    /* component_declaration  */
  YYSYMBOL_296_8 = 296,                    /* $@8  */
  YYSYMBOL_opt_is = 297,                   /* opt_is  */
  YYSYMBOL_opt_component_port_clause = 298, /* opt_component_port_clause  */
  YYSYMBOL_component_port_list = 299,      /* component_port_list  */
  YYSYMBOL_component_port_tail = 300,      /* component_port_tail  */
  YYSYMBOL_component_port = 301,           /* component_port  */
  YYSYMBOL_opt_component_port_mode = 302,  /* opt_component_port_mode  */
  YYSYMBOL_opt_component_generic_clause = 303, /* opt_component_generic_clause  */
  YYSYMBOL_component_generic_list = 304,   /* component_generic_list  */
  YYSYMBOL_component_generic_tail = 305,   /* component_generic_tail  */
  YYSYMBOL_component_generic = 306,        /* component_generic  */
  YYSYMBOL_group_template_declaration = 307, /* group_template_declaration  */
  YYSYMBOL_entity_class_entry_list = 308,  /* entity_class_entry_list  */
  YYSYMBOL_entity_class_entry_tail = 309,  /* entity_class_entry_tail  */
  YYSYMBOL_entity_class_entry = 310,       /* entity_class_entry  */
  YYSYMBOL_group_declaration = 311,        /* group_declaration  */
  YYSYMBOL_group_constituent_list = 312,   /* group_constituent_list  */
  YYSYMBOL_group_constituent_tail = 313,   /* group_constituent_tail  */
  YYSYMBOL_group_constituent = 314,        /* group_constituent  */
  YYSYMBOL_attribute_spec = 315,           /* attribute_spec  */
  YYSYMBOL_entity_specification = 316,     /* entity_specification  */
  YYSYMBOL_entity_class = 317,             /* entity_class  */
  YYSYMBOL_entity_designator_list = 318,   /* entity_designator_list  */
  YYSYMBOL_entity_designator_tail = 319,   /* entity_designator_tail  */
  YYSYMBOL_entity_designator = 320,        /* entity_designator  */
  YYSYMBOL_entity_tag = 321,               /* entity_tag  */
  YYSYMBOL_configuration_specification = 322, /* configuration_specification  */
  YYSYMBOL_323_9 = 323,                    /* $@9  */
  YYSYMBOL_instantiation_list = 324,       /* instantiation_list  */
  YYSYMBOL_binding_indication = 325,       /* binding_indication  */
  YYSYMBOL_binding_entity_aspect = 326,    /* binding_entity_aspect  */
  YYSYMBOL_opt_architecture_name = 327,    /* opt_architecture_name  */
  YYSYMBOL_element_association_tail = 328, /* element_association_tail  */
  YYSYMBOL_disconnection_specification = 329, /* disconnection_specification  */
  YYSYMBOL_guarded_signal_specification = 330, /* guarded_signal_specification  */
  YYSYMBOL_name = 331,                     /* name  */
  YYSYMBOL_prefix = 332,                   /* prefix  */
  YYSYMBOL_simple_name = 333,              /* simple_name  */
  YYSYMBOL_opt_simple_name = 334,          /* opt_simple_name  */
  YYSYMBOL_selected_name_ref = 335,        /* selected_name_ref  */
  YYSYMBOL_suffix = 336,                   /* suffix  */
  YYSYMBOL_name_with_list = 337,           /* name_with_list  */
  YYSYMBOL_attribute_reference = 338,      /* attribute_reference  */
  YYSYMBOL_opt_attribute_argument = 339,   /* opt_attribute_argument  */
  YYSYMBOL_attribute_designator = 340,     /* attribute_designator  */
  YYSYMBOL_expression = 341,               /* expression  */
  YYSYMBOL_and_expression = 342,           /* and_expression  */
  YYSYMBOL_or_expression = 343,            /* or_expression  */
  YYSYMBOL_relation_or_nand_nor = 344,     /* relation_or_nand_nor  */
  YYSYMBOL_xor_expression = 345,           /* xor_expression  */
  YYSYMBOL_xnor_expression = 346,          /* xnor_expression  */
  YYSYMBOL_relation = 347,                 /* relation  */
  YYSYMBOL_opt_relational_tail = 348,      /* opt_relational_tail  */
  YYSYMBOL_shift_expression = 349,         /* shift_expression  */
  YYSYMBOL_opt_shift_tail = 350,           /* opt_shift_tail  */
  YYSYMBOL_simple_expression = 351,        /* simple_expression  */
  YYSYMBOL_adding_terms = 352,             /* adding_terms  */
  YYSYMBOL_signed_adding_terms = 353,      /* signed_adding_terms  */
  YYSYMBOL_factor_term = 354,              /* factor_term  */
  YYSYMBOL_opt_exponent = 355,             /* opt_exponent  */
  YYSYMBOL_primary = 356,                  /* primary  */
  YYSYMBOL_relational_operator = 357,      /* relational_operator  */
  YYSYMBOL_shift_operator = 358,           /* shift_operator  */
  YYSYMBOL_adding_operator = 359,          /* adding_operator  */
  YYSYMBOL_sign = 360,                     /* sign  */
  YYSYMBOL_multiplying_operator = 361,     /* multiplying_operator  */
  YYSYMBOL_literal = 362,                  /* literal  */
  YYSYMBOL_numeric_literal = 363,          /* numeric_literal  */
  YYSYMBOL_aggregate = 364,                /* aggregate  */
  YYSYMBOL_element_association = 365,      /* element_association  */
  YYSYMBOL_choices = 366,                  /* choices  */
  YYSYMBOL_choice_tail = 367,              /* choice_tail  */
  YYSYMBOL_choice = 368,                   /* choice  */
  YYSYMBOL_qualified_expression = 369,     /* qualified_expression  */
  YYSYMBOL_allocator = 370,                /* allocator  */
  YYSYMBOL_sequence_of_statements = 371,   /* sequence_of_statements  */
  YYSYMBOL_sequential_statements = 372,    /* sequential_statements  */
  YYSYMBOL_sequential_statement = 373,     /* sequential_statement  */
  YYSYMBOL_wait_statement = 374,           /* wait_statement  */
  YYSYMBOL_opt_label = 375,                /* opt_label  */
  YYSYMBOL_opt_sensitivity_clause = 376,   /* opt_sensitivity_clause  */
  YYSYMBOL_opt_condition_clause = 377,     /* opt_condition_clause  */
  YYSYMBOL_opt_timeout_clause = 378,       /* opt_timeout_clause  */
  YYSYMBOL_sensitivity_clause = 379,       /* sensitivity_clause  */
  YYSYMBOL_condition_clause = 380,         /* condition_clause  */
  YYSYMBOL_timeout_clause = 381,           /* timeout_clause  */
  YYSYMBOL_sensitivity_list = 382,         /* sensitivity_list  */
  YYSYMBOL_sensitivity_tail = 383,         /* sensitivity_tail  */
  YYSYMBOL_assertion_statement = 384,      /* assertion_statement  */
  YYSYMBOL_assertion_clause = 385,         /* assertion_clause  */
  YYSYMBOL_opt_report = 386,               /* opt_report  */
  YYSYMBOL_opt_severity = 387,             /* opt_severity  */
  YYSYMBOL_report_statement = 388,         /* report_statement  */
  YYSYMBOL_signal_assignment_statement = 389, /* signal_assignment_statement  */
  YYSYMBOL_signal_assignment = 390,        /* signal_assignment  */
  YYSYMBOL_target = 391,                   /* target  */
  YYSYMBOL_opt_delay_mechanism = 392,      /* opt_delay_mechanism  */
  YYSYMBOL_waveform = 393,                 /* waveform  */
  YYSYMBOL_waveform_tail = 394,            /* waveform_tail  */
  YYSYMBOL_waveform_element = 395,         /* waveform_element  */
  YYSYMBOL_opt_after = 396,                /* opt_after  */
  YYSYMBOL_variable_assignment_statement = 397, /* variable_assignment_statement  */
  YYSYMBOL_variable_assignment = 398,      /* variable_assignment  */
  YYSYMBOL_procedure_call_stmt = 399,      /* procedure_call_stmt  */
  YYSYMBOL_procedure_call = 400,           /* procedure_call  */
  YYSYMBOL_if_statement = 401,             /* if_statement  */
  YYSYMBOL_elsif_parts = 402,              /* elsif_parts  */
  YYSYMBOL_opt_else_part = 403,            /* opt_else_part  */
  YYSYMBOL_case_statement = 404,           /* case_statement  */
  YYSYMBOL_case_alternatives = 405,        /* case_alternatives  */
  YYSYMBOL_case_alternative = 406,         /* case_alternative  */
  YYSYMBOL_loop_statement = 407,           /* loop_statement  */
  YYSYMBOL_408_10 = 408,                   /* $@10  */
  YYSYMBOL_409_11 = 409,                   /* $@11  */
  YYSYMBOL_loop_body = 410,                /* loop_body  */
  YYSYMBOL_opt_iteration_scheme = 411,     /* opt_iteration_scheme  */
  YYSYMBOL_iteration_scheme = 412,         /* iteration_scheme  */
  YYSYMBOL_opt_end_label = 413,            /* opt_end_label  */
  YYSYMBOL_loop_parameter_specification = 414, /* loop_parameter_specification  */
  YYSYMBOL_next_statement = 415,           /* next_statement  */
  YYSYMBOL_opt_when_condition = 416,       /* opt_when_condition  */
  YYSYMBOL_exit_statement = 417,           /* exit_statement  */
  YYSYMBOL_return_statement = 418,         /* return_statement  */
  YYSYMBOL_opt_return_expression = 419,    /* opt_return_expression  */
  YYSYMBOL_null_statement = 420,           /* null_statement  */
  YYSYMBOL_concurrent_statement_part = 421, /* concurrent_statement_part  */
  YYSYMBOL_concurrent_statements = 422,    /* concurrent_statements  */
  YYSYMBOL_concurrent_statement = 423,     /* concurrent_statement  */
  YYSYMBOL_block_statement = 424,          /* block_statement  */
  YYSYMBOL_425_12 = 425,                   /* $@12  */
  YYSYMBOL_opt_guard = 426,                /* opt_guard  */
  YYSYMBOL_guard_expression = 427,         /* guard_expression  */
  YYSYMBOL_opt_block_generics = 428,       /* opt_block_generics  */
  YYSYMBOL_opt_block_generic_map = 429,    /* opt_block_generic_map  */
  YYSYMBOL_opt_block_ports = 430,          /* opt_block_ports  */
  YYSYMBOL_opt_block_port_map = 431,       /* opt_block_port_map  */
  YYSYMBOL_block_declarative_part = 432,   /* block_declarative_part  */
  YYSYMBOL_process_statement = 433,        /* process_statement  */
  YYSYMBOL_434_13 = 434,                   /* $@13  */
  YYSYMBOL_process_body = 435,             /* process_body  */
  YYSYMBOL_436_14 = 436,                   /* $@14  */
  YYSYMBOL_437_15 = 437,                   /* $@15  */
  YYSYMBOL_opt_process_sensitivity = 438,  /* opt_process_sensitivity  */
  YYSYMBOL_process_sensitivity = 439,      /* process_sensitivity  */
  YYSYMBOL_process_declarative_part = 440, /* process_declarative_part  */
  YYSYMBOL_process_declarative_items = 441, /* process_declarative_items  */
  YYSYMBOL_process_declarative_item = 442, /* process_declarative_item  */
  YYSYMBOL_concurrent_procedure_call = 443, /* concurrent_procedure_call  */
  YYSYMBOL_concurrent_procedure_call_body = 444, /* concurrent_procedure_call_body  */
  YYSYMBOL_concurrent_assertion = 445,     /* concurrent_assertion  */
  YYSYMBOL_concurrent_assertion_body = 446, /* concurrent_assertion_body  */
  YYSYMBOL_concurrent_signal_assignment = 447, /* concurrent_signal_assignment  */
  YYSYMBOL_conditional_signal_assignment = 448, /* conditional_signal_assignment  */
  YYSYMBOL_conditional_waveforms = 449,    /* conditional_waveforms  */
  YYSYMBOL_selected_signal_assignment = 450, /* selected_signal_assignment  */
  YYSYMBOL_selected_waveforms = 451,       /* selected_waveforms  */
  YYSYMBOL_assignment_options = 452,       /* assignment_options  */
  YYSYMBOL_opt_guarded = 453,              /* opt_guarded  */
  YYSYMBOL_component_instantiation = 454,  /* component_instantiation  */
  YYSYMBOL_instantiated_unit = 455,        /* instantiated_unit  */
  YYSYMBOL_opt_port_map = 456,             /* opt_port_map  */
  YYSYMBOL_port_map_aspect = 457,          /* port_map_aspect  */
  YYSYMBOL_opt_generic_map = 458,          /* opt_generic_map  */
  YYSYMBOL_generic_map_aspect = 459,       /* generic_map_aspect  */
  YYSYMBOL_generate_statement = 460,       /* generate_statement  */
  YYSYMBOL_opt_generate_declarations = 461, /* opt_generate_declarations  */
  YYSYMBOL_generate_label = 462,           /* generate_label  */
  YYSYMBOL_generation_scheme = 463,        /* generation_scheme  */
  YYSYMBOL_generate_parameter_specification = 464, /* generate_parameter_specification  */
  YYSYMBOL_condition = 465,                /* condition  */
  YYSYMBOL_label_colon = 466,              /* label_colon  */
  YYSYMBOL_label = 467,                    /* label  */
  YYSYMBOL_use_clause_decl = 468,          /* use_clause_decl  */
  YYSYMBOL_selected_name_tail = 469        /* selected_name_tail  */
};
typedef enum yysymbol_kind_t yysymbol_kind_t;



/* Unqualified %code blocks.  */
#line 24 "grammar.y"

#include "vhdl/syntax/grammar.h"
#include "vhdl/syntax/lexer.h"
#include "vhdl/ir/messages.h"
#include "vhdl/ir/builders.h"
#include "vhdl/ir/tokens.h"

// Legal designs are right-recursive in their statement and association
// lists, so the stacks grow far past the classic 5,000 entries.
#define YYMAXDEPTH 20000000
#define YYINITDEPTH 1000
// An exhausted stack is reported like the classic parser did.
#define YY_(Msgid) (strcmp((Msgid), "memory exhausted") == 0 ? "yacc stack overflow" : (Msgid))

namespace {

int yylex(YYSTYPE *value)
{
    int token = lex_next_token();
    if (token < 0)
        return 0;
    switch (token) {
    case TOK_IDENTIFIER: case TOK_DECIMAL_INTEGER: case TOK_DECIMAL_REAL: case TOK_CHARACTER:
    case TOK_STRING: case TOK_BIT_STRING_B: case TOK_BIT_STRING_O: case TOK_BIT_STRING_X:
    case TOK_OPERATOR_SYMBOL:
        // The token's own text travels with it, so an action never sees the
        // lexeme of a token read ahead.
        value->text = dup_string(lex_lexeme());
        break;
    default:
        value->text = nullptr;
        break;
    }
    return token;
}

// The message waits until the parser has given up: the exit it ends in
// would otherwise leave the token texts on the parser's stack behind (the
// parser frees them as it unwinds, through the destructor below).
void yyerror(parse_error_t *error, const char *text)
{
    error->text = text;
    error->seen = true;
}

void set_binding_maps(vhdl_node_t *binding, vhdl_node_t *generic_map, vhdl_node_t *port_map)
{
    if (binding) {
        set_aspect_generic_map(binding, generic_map);
        set_aspect_port_map(binding, port_map);
    } else {
        node_dispose(generic_map);
        node_dispose(port_map);
    }
}

// Relation and shift tails are built before their left operand is known.
vhdl_node_t *with_left(vhdl_node_t *left, vhdl_node_t *tail)
{
    if (!tail)
        return left;
    set_binary_left(tail, left);
    return tail;
}

vhdl_node_t *use_clauses(vhdl_node_t *list)
{
    for (vhdl_node_t *n = list; n; n = n->link)
        use_clause(n);
    node_dispose(list);
    return nullptr;
}

} // namespace

#line 657 "grammar.tab.cpp"

#ifdef short
# undef short
#endif

/* On compilers that do not define __PTRDIFF_MAX__ etc., make sure
   <limits.h> and (if available) <stdint.h> are included
   so that the code can choose integer types of a good width.  */

#ifndef __PTRDIFF_MAX__
# include <limits.h> /* INFRINGES ON USER NAME SPACE */
# if defined __STDC_VERSION__ && 199901 <= __STDC_VERSION__
#  include <stdint.h> /* INFRINGES ON USER NAME SPACE */
#  define YY_STDINT_H
# endif
#endif

/* Narrow types that promote to a signed type and that can represent a
   signed or unsigned integer of at least N bits.  In tables they can
   save space and decrease cache pressure.  Promoting to a signed type
   helps avoid bugs in integer arithmetic.  */

#ifdef __INT_LEAST8_MAX__
typedef __INT_LEAST8_TYPE__ yytype_int8;
#elif defined YY_STDINT_H
typedef int_least8_t yytype_int8;
#else
typedef signed char yytype_int8;
#endif

#ifdef __INT_LEAST16_MAX__
typedef __INT_LEAST16_TYPE__ yytype_int16;
#elif defined YY_STDINT_H
typedef int_least16_t yytype_int16;
#else
typedef short yytype_int16;
#endif

/* Work around bug in HP-UX 11.23, which defines these macros
   incorrectly for preprocessor constants.  This workaround can likely
   be removed in 2023, as HPE has promised support for HP-UX 11.23
   (aka HP-UX 11i v2) only through the end of 2022; see Table 2 of
   <https://h20195.www2.hpe.com/V2/getpdf.aspx/4AA4-7673ENW.pdf>.  */
#ifdef __hpux
# undef UINT_LEAST8_MAX
# undef UINT_LEAST16_MAX
# define UINT_LEAST8_MAX 255
# define UINT_LEAST16_MAX 65535
#endif

#if defined __UINT_LEAST8_MAX__ && __UINT_LEAST8_MAX__ <= __INT_MAX__
typedef __UINT_LEAST8_TYPE__ yytype_uint8;
#elif (!defined __UINT_LEAST8_MAX__ && defined YY_STDINT_H \
       && UINT_LEAST8_MAX <= INT_MAX)
typedef uint_least8_t yytype_uint8;
#elif !defined __UINT_LEAST8_MAX__ && UCHAR_MAX <= INT_MAX
typedef unsigned char yytype_uint8;
#else
typedef short yytype_uint8;
#endif

#if defined __UINT_LEAST16_MAX__ && __UINT_LEAST16_MAX__ <= __INT_MAX__
typedef __UINT_LEAST16_TYPE__ yytype_uint16;
#elif (!defined __UINT_LEAST16_MAX__ && defined YY_STDINT_H \
       && UINT_LEAST16_MAX <= INT_MAX)
typedef uint_least16_t yytype_uint16;
#elif !defined __UINT_LEAST16_MAX__ && USHRT_MAX <= INT_MAX
typedef unsigned short yytype_uint16;
#else
typedef int yytype_uint16;
#endif

#ifndef YYPTRDIFF_T
# if defined __PTRDIFF_TYPE__ && defined __PTRDIFF_MAX__
#  define YYPTRDIFF_T __PTRDIFF_TYPE__
#  define YYPTRDIFF_MAXIMUM __PTRDIFF_MAX__
# elif defined PTRDIFF_MAX
#  ifndef ptrdiff_t
#   include <stddef.h> /* INFRINGES ON USER NAME SPACE */
#  endif
#  define YYPTRDIFF_T ptrdiff_t
#  define YYPTRDIFF_MAXIMUM PTRDIFF_MAX
# else
#  define YYPTRDIFF_T long
#  define YYPTRDIFF_MAXIMUM LONG_MAX
# endif
#endif

#ifndef YYSIZE_T
# ifdef __SIZE_TYPE__
#  define YYSIZE_T __SIZE_TYPE__
# elif defined size_t
#  define YYSIZE_T size_t
# elif defined __STDC_VERSION__ && 199901 <= __STDC_VERSION__
#  include <stddef.h> /* INFRINGES ON USER NAME SPACE */
#  define YYSIZE_T size_t
# else
#  define YYSIZE_T unsigned
# endif
#endif

#define YYSIZE_MAXIMUM                                  \
  YY_CAST (YYPTRDIFF_T,                                 \
           (YYPTRDIFF_MAXIMUM < YY_CAST (YYSIZE_T, -1)  \
            ? YYPTRDIFF_MAXIMUM                         \
            : YY_CAST (YYSIZE_T, -1)))

#define YYSIZEOF(X) YY_CAST (YYPTRDIFF_T, sizeof (X))


/* Stored state numbers (used for stacks). */
typedef yytype_int16 yy_state_t;

/* State numbers in computations.  */
typedef int yy_state_fast_t;

#ifndef YY_
# if defined YYENABLE_NLS && YYENABLE_NLS
#  if ENABLE_NLS
#   include <libintl.h> /* INFRINGES ON USER NAME SPACE */
#   define YY_(Msgid) dgettext ("bison-runtime", Msgid)
#  endif
# endif
# ifndef YY_
#  define YY_(Msgid) Msgid
# endif
#endif


#ifndef YY_ATTRIBUTE_PURE
# if defined __GNUC__ && 2 < __GNUC__ + (96 <= __GNUC_MINOR__)
#  define YY_ATTRIBUTE_PURE __attribute__ ((__pure__))
# else
#  define YY_ATTRIBUTE_PURE
# endif
#endif

#ifndef YY_ATTRIBUTE_UNUSED
# if defined __GNUC__ && 2 < __GNUC__ + (7 <= __GNUC_MINOR__)
#  define YY_ATTRIBUTE_UNUSED __attribute__ ((__unused__))
# else
#  define YY_ATTRIBUTE_UNUSED
# endif
#endif

/* Suppress unused-variable warnings by "using" E.  */
#if ! defined lint || defined __GNUC__
# define YY_USE(E) ((void) (E))
#else
# define YY_USE(E) /* empty */
#endif

/* Suppress an incorrect diagnostic about yylval being uninitialized.  */
#if defined __GNUC__ && ! defined __ICC && 406 <= __GNUC__ * 100 + __GNUC_MINOR__
# if __GNUC__ * 100 + __GNUC_MINOR__ < 407
#  define YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN                           \
    _Pragma ("GCC diagnostic push")                                     \
    _Pragma ("GCC diagnostic ignored \"-Wuninitialized\"")
# else
#  define YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN                           \
    _Pragma ("GCC diagnostic push")                                     \
    _Pragma ("GCC diagnostic ignored \"-Wuninitialized\"")              \
    _Pragma ("GCC diagnostic ignored \"-Wmaybe-uninitialized\"")
# endif
# define YY_IGNORE_MAYBE_UNINITIALIZED_END      \
    _Pragma ("GCC diagnostic pop")
#else
# define YY_INITIAL_VALUE(Value) Value
#endif
#ifndef YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN
# define YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN
# define YY_IGNORE_MAYBE_UNINITIALIZED_END
#endif
#ifndef YY_INITIAL_VALUE
# define YY_INITIAL_VALUE(Value) /* Nothing. */
#endif

#if defined __cplusplus && defined __GNUC__ && ! defined __ICC && 6 <= __GNUC__
# define YY_IGNORE_USELESS_CAST_BEGIN                          \
    _Pragma ("GCC diagnostic push")                            \
    _Pragma ("GCC diagnostic ignored \"-Wuseless-cast\"")
# define YY_IGNORE_USELESS_CAST_END            \
    _Pragma ("GCC diagnostic pop")
#endif
#ifndef YY_IGNORE_USELESS_CAST_BEGIN
# define YY_IGNORE_USELESS_CAST_BEGIN
# define YY_IGNORE_USELESS_CAST_END
#endif


#define YY_ASSERT(E) ((void) (0 && (E)))

#if !defined yyoverflow

/* The parser invokes alloca or malloc; define the necessary symbols.  */

# ifdef YYSTACK_USE_ALLOCA
#  if YYSTACK_USE_ALLOCA
#   ifdef __GNUC__
#    define YYSTACK_ALLOC __builtin_alloca
#   elif defined __BUILTIN_VA_ARG_INCR
#    include <alloca.h> /* INFRINGES ON USER NAME SPACE */
#   elif defined _AIX
#    define YYSTACK_ALLOC __alloca
#   elif defined _MSC_VER
#    include <malloc.h> /* INFRINGES ON USER NAME SPACE */
#    define alloca _alloca
#   else
#    define YYSTACK_ALLOC alloca
#    if ! defined _ALLOCA_H && ! defined EXIT_SUCCESS
#     include <stdlib.h> /* INFRINGES ON USER NAME SPACE */
      /* Use EXIT_SUCCESS as a witness for stdlib.h.  */
#     ifndef EXIT_SUCCESS
#      define EXIT_SUCCESS 0
#     endif
#    endif
#   endif
#  endif
# endif

# ifdef YYSTACK_ALLOC
   /* Pacify GCC's 'empty if-body' warning.  */
#  define YYSTACK_FREE(Ptr) do { /* empty */; } while (0)
#  ifndef YYSTACK_ALLOC_MAXIMUM
    /* The OS might guarantee only one guard page at the bottom of the stack,
       and a page size can be as small as 4096 bytes.  So we cannot safely
       invoke alloca (N) if N exceeds 4096.  Use a slightly smaller number
       to allow for a few compiler-allocated temporary stack slots.  */
#   define YYSTACK_ALLOC_MAXIMUM 4032 /* reasonable circa 2006 */
#  endif
# else
#  define YYSTACK_ALLOC YYMALLOC
#  define YYSTACK_FREE YYFREE
#  ifndef YYSTACK_ALLOC_MAXIMUM
#   define YYSTACK_ALLOC_MAXIMUM YYSIZE_MAXIMUM
#  endif
#  if (defined __cplusplus && ! defined EXIT_SUCCESS \
       && ! ((defined YYMALLOC || defined malloc) \
             && (defined YYFREE || defined free)))
#   include <stdlib.h> /* INFRINGES ON USER NAME SPACE */
#   ifndef EXIT_SUCCESS
#    define EXIT_SUCCESS 0
#   endif
#  endif
#  ifndef YYMALLOC
#   define YYMALLOC malloc
#   if ! defined malloc && ! defined EXIT_SUCCESS
void *malloc (YYSIZE_T); /* INFRINGES ON USER NAME SPACE */
#   endif
#  endif
#  ifndef YYFREE
#   define YYFREE free
#   if ! defined free && ! defined EXIT_SUCCESS
void free (void *); /* INFRINGES ON USER NAME SPACE */
#   endif
#  endif
# endif
#endif /* !defined yyoverflow */

#if (! defined yyoverflow \
     && (! defined __cplusplus \
         || (defined YYSTYPE_IS_TRIVIAL && YYSTYPE_IS_TRIVIAL)))

/* A type that is properly aligned for any stack member.  */
union yyalloc
{
  yy_state_t yyss_alloc;
  YYSTYPE yyvs_alloc;
};

/* The size of the maximum gap between one aligned stack and the next.  */
# define YYSTACK_GAP_MAXIMUM (YYSIZEOF (union yyalloc) - 1)

/* The size of an array large to enough to hold all stacks, each with
   N elements.  */
# define YYSTACK_BYTES(N) \
     ((N) * (YYSIZEOF (yy_state_t) + YYSIZEOF (YYSTYPE)) \
      + YYSTACK_GAP_MAXIMUM)

# define YYCOPY_NEEDED 1

/* Relocate STACK from its old location to the new one.  The
   local variables YYSIZE and YYSTACKSIZE give the old and new number of
   elements in the stack, and YYPTR gives the new location of the
   stack.  Advance YYPTR to a properly aligned location for the next
   stack.  */
# define YYSTACK_RELOCATE(Stack_alloc, Stack)                           \
    do                                                                  \
      {                                                                 \
        YYPTRDIFF_T yynewbytes;                                         \
        YYCOPY (&yyptr->Stack_alloc, Stack, yysize);                    \
        Stack = &yyptr->Stack_alloc;                                    \
        yynewbytes = yystacksize * YYSIZEOF (*Stack) + YYSTACK_GAP_MAXIMUM; \
        yyptr += yynewbytes / YYSIZEOF (*yyptr);                        \
      }                                                                 \
    while (0)

#endif

#if defined YYCOPY_NEEDED && YYCOPY_NEEDED
/* Copy COUNT objects from SRC to DST.  The source and destination do
   not overlap.  */
# ifndef YYCOPY
#  if defined __GNUC__ && 1 < __GNUC__
#   define YYCOPY(Dst, Src, Count) \
      __builtin_memcpy (Dst, Src, YY_CAST (YYSIZE_T, (Count)) * sizeof (*(Src)))
#  else
#   define YYCOPY(Dst, Src, Count)              \
      do                                        \
        {                                       \
          YYPTRDIFF_T yyi;                      \
          for (yyi = 0; yyi < (Count); yyi++)   \
            (Dst)[yyi] = (Src)[yyi];            \
        }                                       \
      while (0)
#  endif
# endif
#endif /* !YYCOPY_NEEDED */

/* YYFINAL -- State number of the termination state.  */
#define YYFINAL  5
/* YYLAST -- Last index in YYTABLE.  */
#define YYLAST   1623

/* YYNTOKENS -- Number of terminals.  */
#define YYNTOKENS  135
/* YYNNTS -- Number of nonterminals.  */
#define YYNNTS  335
/* YYNRULES -- Number of rules.  */
#define YYNRULES  706
/* YYNSTATES -- Number of states.  */
#define YYNSTATES  1180

/* YYMAXUTOK -- Last valid token kind.  */
#define YYMAXUTOK   392


/* YYTRANSLATE(TOKEN-NUM) -- Symbol number corresponding to TOKEN-NUM
   as returned by yylex, with out-of-bounds checking.  */
#define YYTRANSLATE(YYX)                                \
  (0 <= (YYX) && (YYX) <= YYMAXUTOK                     \
   ? YY_CAST (yysymbol_kind_t, yytranslate[YYX])        \
   : YYSYMBOL_YYUNDEF)

/* YYTRANSLATE[TOKEN-NUM] -- Symbol number corresponding to TOKEN-NUM
   as returned by yylex.  */
static const yytype_uint8 yytranslate[] =
{
       0,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     2,     2,     2,     2,
       2,     2,     2,     2,     2,     2,     1,     2,     3,     4,
       5,     6,     7,     8,     9,    10,    11,    12,    13,    14,
      15,    16,    17,    18,    19,    20,    21,    22,    23,    24,
      25,    26,    27,    28,    29,     2,     2,    30,    31,    32,
      33,    34,    35,    36,    37,    38,    39,    40,    41,    42,
      43,    44,    45,    46,    47,    48,    49,    50,    51,    52,
      53,    54,    55,    56,    57,    58,    59,    60,    61,    62,
      63,    64,    65,    66,    67,    68,    69,    70,    71,    72,
      73,    74,    75,    76,    77,    78,    79,    80,    81,    82,
      83,    84,    85,    86,    87,    88,    89,    90,    91,    92,
      93,    94,    95,    96,    97,    98,    99,   100,   101,   102,
     103,   104,   105,   106,   107,   108,   109,   110,   111,   112,
     113,   114,   115,   116,   117,   118,   119,   120,   121,   122,
     123,   124,   125,   126,   127,   128,   129,   130,   131,   132,
     133,   134,     2
};

#if YYDEBUG
/* YYRLINE[YYN] -- Source line where rule number YYN was defined.  */
static const yytype_int16 yyrline[] =
{
       0,   263,   263,   267,   268,   272,   276,   277,   281,   282,
     283,   287,   288,   292,   296,   300,   301,   305,   309,   310,
     314,   315,   319,   320,   324,   324,   331,   332,   336,   337,
     341,   342,   346,   350,   354,   358,   359,   363,   368,   369,
     373,   374,   375,   376,   377,   378,   382,   383,   387,   388,
     392,   396,   397,   401,   406,   407,   411,   412,   416,   420,
     421,   425,   426,   427,   428,   429,   430,   431,   432,   433,
     434,   435,   436,   437,   438,   439,   443,   444,   448,   452,
     453,   457,   458,   459,   463,   464,   463,   470,   471,   475,
     479,   480,   484,   485,   486,   487,   488,   489,   490,   491,
     492,   493,   494,   495,   496,   497,   498,   499,   500,   504,
     508,   508,   514,   515,   519,   523,   524,   528,   529,   530,
     534,   539,   540,   544,   545,   549,   553,   554,   558,   559,
     560,   564,   565,   569,   569,   575,   576,   580,   581,   585,
     585,   591,   592,   596,   600,   601,   605,   606,   607,   608,
     609,   610,   611,   612,   613,   614,   615,   616,   617,   618,
     619,   623,   623,   629,   630,   634,   638,   639,   643,   644,
     645,   646,   647,   648,   649,   650,   651,   652,   653,   659,
     663,   665,   670,   671,   672,   676,   677,   681,   685,   686,
     690,   691,   695,   701,   702,   703,   704,   708,   709,   710,
     711,   715,   716,   720,   721,   725,   731,   732,   733,   737,
     738,   742,   743,   747,   748,   749,   750,   751,   752,   753,
     754,   755,   756,   757,   758,   759,   763,   769,   770,   771,
     775,   776,   782,   786,   787,   791,   792,   796,   800,   801,
     805,   806,   810,   814,   819,   820,   824,   828,   832,   836,
     837,   841,   842,   846,   851,   852,   856,   861,   865,   869,
     870,   878,   879,   880,   884,   888,   889,   893,   897,   901,
     902,   906,   910,   914,   918,   922,   923,   927,   929,   931,
     933,   935,   937,   939,   944,   948,   952,   953,   957,   958,
     962,   966,   967,   972,   976,   977,   981,   986,   991,   992,
     996,   997,  1001,  1006,  1011,  1016,  1017,  1021,  1022,  1026,
    1030,  1031,  1035,  1036,  1040,  1041,  1045,  1050,  1051,  1052,
    1056,  1057,  1061,  1062,  1063,  1064,  1068,  1072,  1076,  1077,
    1081,  1082,  1086,  1087,  1091,  1096,  1096,  1102,  1103,  1107,
    1108,  1112,  1116,  1117,  1121,  1126,  1127,  1128,  1129,  1130,
    1131,  1135,  1136,  1140,  1144,  1145,  1149,  1154,  1159,  1163,
    1164,  1168,  1169,  1173,  1178,  1182,  1183,  1187,  1188,  1192,
    1204,  1208,  1209,  1210,  1211,  1212,  1213,  1214,  1215,  1216,
    1217,  1218,  1219,  1220,  1221,  1222,  1223,  1224,  1228,  1229,
    1230,  1234,  1235,  1239,  1240,  1244,  1245,  1246,  1250,  1250,
    1255,  1256,  1257,  1261,  1266,  1267,  1269,  1270,  1274,  1275,
    1279,  1280,  1284,  1291,  1295,  1296,  1297,  1298,  1299,  1303,
    1307,  1311,  1312,  1316,  1320,  1321,  1322,  1323,  1327,  1331,
    1333,  1338,  1339,  1343,  1344,  1348,  1349,  1350,  1351,  1352,
    1356,  1357,  1361,  1362,  1366,  1367,  1368,  1372,  1373,  1377,
    1378,  1382,  1386,  1387,  1391,  1395,  1396,  1400,  1404,  1405,
    1409,  1410,  1411,  1415,  1416,  1417,  1421,  1422,  1426,  1427,
    1428,  1429,  1430,  1434,  1435,  1436,  1437,  1438,  1439,  1443,
    1444,  1445,  1446,  1447,  1448,  1452,  1453,  1454,  1458,  1459,
    1463,  1464,  1465,  1466,  1470,  1471,  1472,  1473,  1474,  1475,
    1476,  1480,  1481,  1485,  1489,  1490,  1491,  1492,  1496,  1500,
    1501,  1502,  1506,  1507,  1508,  1509,  1513,  1518,  1519,  1525,
    1529,  1530,  1534,  1535,  1536,  1537,  1538,  1539,  1540,  1541,
    1542,  1543,  1544,  1545,  1546,  1550,  1555,  1556,  1560,  1561,
    1565,  1566,  1570,  1571,  1575,  1579,  1583,  1587,  1588,  1589,
    1593,  1594,  1598,  1602,  1607,  1608,  1612,  1613,  1617,  1622,
    1623,  1627,  1631,  1632,  1636,  1637,  1638,  1639,  1643,  1651,
    1655,  1656,  1660,  1664,  1665,  1669,  1670,  1674,  1679,  1680,
    1684,  1688,  1693,  1694,  1699,  1700,  1704,  1713,  1714,  1718,
    1722,  1722,  1724,  1724,  1729,  1734,  1735,  1739,  1740,  1744,
    1745,  1749,  1753,  1758,  1759,  1763,  1768,  1773,  1774,  1778,
    1784,  1788,  1789,  1793,  1794,  1795,  1796,  1797,  1798,  1799,
    1803,  1803,  1810,  1811,  1815,  1819,  1820,  1824,  1825,  1829,
    1830,  1834,  1835,  1839,  1843,  1843,  1845,  1849,  1849,  1857,
    1857,  1868,  1869,  1873,  1877,  1881,  1882,  1886,  1887,  1888,
    1889,  1890,  1891,  1892,  1893,  1894,  1895,  1896,  1897,  1898,
    1902,  1903,  1907,  1908,  1912,  1913,  1917,  1918,  1922,  1923,
    1924,  1925,  1929,  1931,  1936,  1937,  1942,  1944,  1949,  1950,
    1955,  1959,  1960,  1964,  1969,  1970,  1971,  1972,  1976,  1977,
    1981,  1985,  1986,  1990,  1994,  2000,  2001,  2005,  2009,  2010,
    2014,  2018,  2022,  2026,  2030,  2034,  2035
};
#endif

/** Accessing symbol of state STATE.  */
#define YY_ACCESSING_SYMBOL(State) YY_CAST (yysymbol_kind_t, yystos[State])

#if YYDEBUG || 0
/* The user-facing name of the symbol whose (internal) number is
   YYSYMBOL.  No bounds checking.  */
static const char *yysymbol_name (yysymbol_kind_t yysymbol) YY_ATTRIBUTE_UNUSED;

/* YYTNAME[SYMBOL-NUM] -- String name of the symbol SYMBOL-NUM.
   First, the terminals, then, starting at YYNTOKENS, nonterminals.  */
static const char *const yytname[] =
{
  "\"end of file\"", "error", "\"invalid token\"", "\"&\"", "\"'\"",
  "\"(\"", "\")\"", "\"**\"", "\"*\"", "\"+\"", "\",\"", "\"-\"", "\":=\"",
  "\":\"", "\";\"", "\"<=\"", "\"<>\"", "\"<\"", "\"=>\"", "\"=\"",
  "\">=\"", "\">\"", "\"|\"", "\"!\"", "\"/=\"", "\".\"", "\"/\"",
  "IDENTIFIER", "DECIMAL_INTEGER", "DECIMAL_REAL", "CHARACTER_LITERAL",
  "STRING_LITERAL", "BIT_STRING_B", "BIT_STRING_O", "BIT_STRING_X",
  "OPERATOR_SYMBOL", "ABS", "ACCESS", "AFTER", "ALIAS", "ALL", "AND",
  "ARCHITECTURE", "ARRAY", "ASSERT", "ATTRIBUTE", "BEGIN_", "BLOCK",
  "BODY", "BUFFER", "BUS", "CASE", "COMPONENT", "CONFIGURATION",
  "CONSTANT", "DISCONNECT", "DOWNTO", "ELSE", "ELSIF", "END", "ENTITY",
  "EXIT", "FILE_", "FOR", "FUNCTION", "GENERATE", "GENERIC", "GUARDED",
  "IF", "INOUT", "IN", "IS", "LABEL", "LIBRARY", "LINKAGE", "LOOP", "MAP",
  "MOD", "NAND", "NEW", "NEXT", "NOR", "NOT", "NULL_", "OF", "ON", "OPEN",
  "OR", "OTHERS", "OUT", "PACKAGE", "PORT", "PROCEDURE", "PROCESS",
  "RANGE", "RECORD", "REGISTER", "REM", "REPORT", "RETURN", "SELECT",
  "SEVERITY", "SIGNAL", "SUBTYPE", "THEN", "TO", "TRANSPORT", "TYPE",
  "UNITS", "UNTIL", "USE", "VARIABLE", "WAIT", "WHEN", "WHILE", "WITH",
  "XOR", "POSPONED", "PURE", "IMPURE", "SHARED", "GROUP", "LITERAL",
  "XNOR", "REJECT", "INERTIAL", "UNAFFECTED", "\"[\"", "\"]\"", "SLL",
  "SRL", "SLA", "SRA", "ROL", "ROR", "$accept", "design_file",
  "design_units", "design_unit", "library_unit", "primary_unit",
  "secondary_unit", "library_clause_decl", "logical_name_list",
  "logical_name_tail", "context_clause", "context_items", "context_item",
  "abstract_literal", "entity_declaration", "$@1", "opt_entity_word",
  "opt_port_clause", "opt_generic_clause", "port_clause", "generic_clause",
  "port_list", "port_tail", "port_declaration", "opt_signal_word",
  "opt_port_mode", "opt_bus", "opt_default_value", "generic_list",
  "generic_tail", "generic_declaration", "opt_constant_word",
  "opt_in_mode", "entity_declarative_part", "entity_declarative_items",
  "entity_declarative_item", "opt_entity_statement_part",
  "entity_statement_part", "entity_statements", "entity_statement",
  "architecture_body", "$@2", "$@3", "opt_architecture_word",
  "architecture_declarative_part", "block_declarative_items",
  "block_declarative_item", "architecture_statement_part",
  "configuration_declaration", "$@4", "opt_configuration_word",
  "configuration_declarative_part", "configuration_declarative_items",
  "configuration_declarative_item", "block_configuration",
  "block_configuration_uses", "configuration_items", "block_specification",
  "opt_block_index", "block_index", "configuration_item",
  "component_configuration", "$@5", "opt_binding",
  "opt_block_configuration", "package_declaration", "$@6",
  "opt_package_word", "package_declarative_part",
  "package_declarative_items", "package_declarative_item", "package_body",
  "$@7", "opt_package_body_words", "package_body_declarative_part",
  "package_body_declarative_items", "package_body_declarative_item",
  "subprogram_declaration", "subprogram_specification", "opt_purity",
  "designator", "operator_symbol", "opt_procedure_parameters",
  "procedure_parameter_tail", "procedure_parameter",
  "opt_procedure_parameter_class", "opt_procedure_parameter_mode",
  "opt_function_parameters", "function_parameter_tail",
  "function_parameter", "opt_function_parameter_class",
  "opt_function_parameter_mode", "subprogram_declarative_items",
  "subprogram_declarative_item", "subprogram_body", "opt_subprogram_kind",
  "opt_designator", "range_constraint", "range", "direction",
  "enumeration_type_definition", "enumeration_literal_tail",
  "enumeration_literal", "integer_type_definition",
  "physical_type_definition", "secondary_unit_declarations",
  "primary_unit_declaration", "secondary_unit_declaration",
  "physical_unit_value", "opt_abstract_literal", "array_type_definition",
  "unconstrained_array_definition", "index_subtype_tail",
  "index_subtype_definition", "constrained_array_definition",
  "index_constraint_list", "discrete_range_tail", "discrete_range",
  "record_type_definition", "element_declarations", "element_declaration",
  "identifier_list", "identifier_list_tail", "element_subtype_definition",
  "access_type_definition", "incomplete_type_declaration",
  "file_type_definition", "type_declaration", "full_type_declaration",
  "identifier", "subtype_decl", "subtype_ind", "opt_constraint",
  "resolution_function_name", "dotted_name", "type_mark", "constraint",
  "constant_declaration", "signal_declaration", "opt_signal_kind",
  "signal_kind", "variable_declaration", "shared_variable_declaration",
  "file_declaration", "opt_file_open_information", "opt_file_open_kind",
  "association_list", "association_tail", "association_element",
  "actual_part", "alias_declaration", "alias_designator",
  "opt_alias_subtype", "alias_name", "character_literal", "signature",
  "opt_signature_types", "signature_type_tail", "opt_signature_return",
  "attribute_declaration", "component_declaration", "$@8", "opt_is",
  "opt_component_port_clause", "component_port_list",
  "component_port_tail", "component_port", "opt_component_port_mode",
  "opt_component_generic_clause", "component_generic_list",
  "component_generic_tail", "component_generic",
  "group_template_declaration", "entity_class_entry_list",
  "entity_class_entry_tail", "entity_class_entry", "group_declaration",
  "group_constituent_list", "group_constituent_tail", "group_constituent",
  "attribute_spec", "entity_specification", "entity_class",
  "entity_designator_list", "entity_designator_tail", "entity_designator",
  "entity_tag", "configuration_specification", "$@9", "instantiation_list",
  "binding_indication", "binding_entity_aspect", "opt_architecture_name",
  "element_association_tail", "disconnection_specification",
  "guarded_signal_specification", "name", "prefix", "simple_name",
  "opt_simple_name", "selected_name_ref", "suffix", "name_with_list",
  "attribute_reference", "opt_attribute_argument", "attribute_designator",
  "expression", "and_expression", "or_expression", "relation_or_nand_nor",
  "xor_expression", "xnor_expression", "relation", "opt_relational_tail",
  "shift_expression", "opt_shift_tail", "simple_expression",
  "adding_terms", "signed_adding_terms", "factor_term", "opt_exponent",
  "primary", "relational_operator", "shift_operator", "adding_operator",
  "sign", "multiplying_operator", "literal", "numeric_literal",
  "aggregate", "element_association", "choices", "choice_tail", "choice",
  "qualified_expression", "allocator", "sequence_of_statements",
  "sequential_statements", "sequential_statement", "wait_statement",
  "opt_label", "opt_sensitivity_clause", "opt_condition_clause",
  "opt_timeout_clause", "sensitivity_clause", "condition_clause",
  "timeout_clause", "sensitivity_list", "sensitivity_tail",
  "assertion_statement", "assertion_clause", "opt_report", "opt_severity",
  "report_statement", "signal_assignment_statement", "signal_assignment",
  "target", "opt_delay_mechanism", "waveform", "waveform_tail",
  "waveform_element", "opt_after", "variable_assignment_statement",
  "variable_assignment", "procedure_call_stmt", "procedure_call",
  "if_statement", "elsif_parts", "opt_else_part", "case_statement",
  "case_alternatives", "case_alternative", "loop_statement", "$@10",
  "$@11", "loop_body", "opt_iteration_scheme", "iteration_scheme",
  "opt_end_label", "loop_parameter_specification", "next_statement",
  "opt_when_condition", "exit_statement", "return_statement",
  "opt_return_expression", "null_statement", "concurrent_statement_part",
  "concurrent_statements", "concurrent_statement", "block_statement",
  "$@12", "opt_guard", "guard_expression", "opt_block_generics",
  "opt_block_generic_map", "opt_block_ports", "opt_block_port_map",
  "block_declarative_part", "process_statement", "$@13", "process_body",
  "$@14", "$@15", "opt_process_sensitivity", "process_sensitivity",
  "process_declarative_part", "process_declarative_items",
  "process_declarative_item", "concurrent_procedure_call",
  "concurrent_procedure_call_body", "concurrent_assertion",
  "concurrent_assertion_body", "concurrent_signal_assignment",
  "conditional_signal_assignment", "conditional_waveforms",
  "selected_signal_assignment", "selected_waveforms", "assignment_options",
  "opt_guarded", "component_instantiation", "instantiated_unit",
  "opt_port_map", "port_map_aspect", "opt_generic_map",
  "generic_map_aspect", "generate_statement", "opt_generate_declarations",
  "generate_label", "generation_scheme",
  "generate_parameter_specification", "condition", "label_colon", "label",
  "use_clause_decl", "selected_name_tail", YY_NULLPTR
};

static const char *
yysymbol_name (yysymbol_kind_t yysymbol)
{
  return yytname[yysymbol];
}
#endif

#define YYPACT_NINF (-1002)

#define yypact_value_is_default(Yyn) \
  ((Yyn) == YYPACT_NINF)

#define YYTABLE_NINF (-707)

#define yytable_value_is_error(Yyn) \
  0

/* YYPACT[STATE-NUM] -- Index in YYTABLE of the portion describing
   STATE-NUM.  */
static const yytype_int16 yypact[] =
{
   -1002,   131,   240,   371,    -5, -1002, -1002,   240,   220,   220,
     220,   154, -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002,
     220,   285, -1002, -1002, -1002, -1002, -1002,    91,   211,   264,
     220,   306,   341, -1002, -1002, -1002, -1002,   132,   354, -1002,
     422, -1002, -1002,   285,   285, -1002,   325, -1002, -1002,   399,
      22,   988,   395,   433, -1002,   549,   473,    74, -1002,   173,
     386, -1002, -1002,   220, -1002, -1002,   501, -1002, -1002, -1002,
   -1002, -1002, -1002, -1002, -1002, -1002,  1540,   285,  1540, -1002,
   -1002,   285, -1002,   151, -1002,   435,   420, -1002,   401,   393,
     614,   728,   534,   357,   412, -1002,   524,  1501, -1002, -1002,
   -1002, -1002, -1002, -1002, -1002,   525,   565,   482, -1002,    22,
   -1002, -1002, -1002, -1002, -1002,   285, -1002, -1002, -1002,   577,
     500, -1002, -1002,   540,  1156, -1002, -1002, -1002,   121, -1002,
     121, -1002, -1002,   231,   156,  1483,   300,  1483,  1483,  1483,
    1483,  1483,  1483,  1483,  1483,  1483,  1483, -1002, -1002, -1002,
   -1002, -1002, -1002, -1002,  1483, -1002, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002,  1483, -1002,  1483, -1002, -1002, -1002, -1002,
    1501, -1002, -1002, -1002,  1501,  1540, -1002,   357,   472,   352,
     395,   395, -1002,   395,   464,   501,   528, -1002, -1002,   544,
     588, -1002, -1002,   546,  1271,   520,   613,   205,   220,   220,
     527,   220,   220,   220,   220,   584, -1002, -1002,   516,   220,
   -1002, -1002,   618,   570, -1002, -1002, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002,
   -1002, -1002,   881,    10, -1002,   624, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002, -1002, -1002, -1002,   533, -1002, -1002,   357,
   -1002, -1002,   988,  1483,   988,   988, -1002,   565, -1002, -1002,
   -1002,   596,  1121,   594,   180, -1002,   677, -1002,   220,   557,
     644,  1234,   601, -1002, -1002,   262, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002, -1002, -1002, -1002, -1002,   395, -1002, -1002,
   -1002,   680,   685,   689,   625, -1002,   690,   698, -1002, -1002,
     676,   231,   702,   711,   720,   714,   663,   721,   665,   220,
     116, -1002,   400,  1483, -1002, -1002,   151,    10, -1002, -1002,
   -1002, -1002,   178, -1002, -1002, -1002, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002,
   -1002,   220,   691,    22,   220, -1002, -1002, -1002, -1002,   730,
     746,   748, -1002,   756, -1002,   220, -1002,   706, -1002, -1002,
   -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002, -1002,   718,   395, -1002, -1002,   758,   395,
     709,   395,   492,   713,   395,   220, -1002,  1483,   775,   395,
     395,   296, -1002,   395,   395, -1002,   566,   773,   220,   783,
     784, -1002, -1002, -1002, -1002,  1483,   603, -1002, -1002, -1002,
     778,   684, -1002,   790,   743,   785, -1002,   544,   727,   786,
     788,   792, -1002,   373,   747, -1002,   789,   858, -1002, -1002,
     395,   539,    70,   647,   795, -1002, -1002, -1002, -1002,   735,
     800, -1002,   687, -1002, -1002,   765,   821,   698,   826,   285,
   -1002,    20, -1002, -1002, -1002, -1002,   220,   187,   828,   322,
     395,   839,   764,   220,   742,   844,   845,   395,   847, -1002,
   -1002,   395,   848,   850,   395,   860,  1368,     5,   767, -1002,
    1483,   863,  1483,   362,   811,   186, -1002, -1002,   856, -1002,
   -1002,   603, -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002, -1002,   144,   468,   859,   285, -1002,   684,
    1483, -1002, -1002,   395, -1002, -1002,   395, -1002,   557,   630,
     398, -1002,   268, -1002, -1002, -1002,   413, -1002,   395, -1002,
     653,   220, -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002, -1002, -1002, -1002,    70,  1483, -1002, -1002,
   -1002, -1002,   864,   687,   231, -1002,  1483,  1368,   867, -1002,
     868,   796,  1483,   866, -1002, -1002,   231,  1483,   869,   803,
     378,   880, -1002, -1002,   821, -1002, -1002, -1002, -1002, -1002,
   -1002,  1483,   815,   395, -1002,   882,   220, -1002, -1002,   886,
   -1002,   887, -1002, -1002,   821,   647, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002,   903,   900,   895, -1002, -1002, -1002,   220,
     395,   816,   527,   713, -1002,   813,   863,  1483, -1002,   904,
   -1002,   876, -1002,   854, -1002,   220,  1483,   857,   926,   285,
     285,   285,   336,    57,   175, -1002, -1002, -1002, -1002,   870,
   -1002,   231,   537, -1002,   927,   151, -1002,  1018,   918,   821,
   -1002, -1002, -1002, -1002, -1002, -1002,   395,    49,   921,   879,
   -1002,   889, -1002,   981, -1002, -1002, -1002, -1002,   349, -1002,
   -1002, -1002, -1002, -1002, -1002, -1002,   217, -1002, -1002, -1002,
   -1002,   609,   930, -1002, -1002,   151,    10, -1002, -1002,   433,
     925, -1002,   647,   544,   935,   885, -1002, -1002, -1002, -1002,
     922, -1002,   296,   518,   940,   607, -1002,   249,   395, -1002,
     203,   395, -1002,   941, -1002, -1002,   942, -1002,   943,   947,
     231,   945,  1368, -1002, -1002,   432,   949, -1002,  1483,   872,
     954, -1002,    65,   713,   874,   854, -1002,   395, -1002, -1002,
     423,   897, -1002, -1002, -1002,   509,  1483, -1002, -1002,   231,
     231,   284,   888, -1002,   899,   891, -1002,   873,   924,   178,
   -1002, -1002, -1002, -1002, -1002,  1483, -1002, -1002,   946, -1002,
       3, -1002,  1483,   220,  1483,   220,   971,  1483,  1483,   905,
   -1002,  1483,   423,   220,  1483, -1002,   917, -1002, -1002, -1002,
   -1002,   217,   395,   619, -1002,  1483, -1002, -1002,   220,   994,
   -1002,   557,   952, -1002, -1002, -1002, -1002, -1002,   395, -1002,
   -1002,   322,   635,  1469, -1002,   912, -1002,   997, -1002,   212,
   -1002, -1002,  1000,   647, -1002, -1002,   900, -1002,     5,   956,
   -1002,  1483,  1013, -1002, -1002,    83,  1015, -1002,    65, -1002,
    1014,  1110, -1002,  1483, -1002, -1002,  1483,  1198,   985,   603,
    1027,   713,   988, -1002,  1029,   959,  1022, -1002,   465,  1023,
    1024,   440,  1028, -1002, -1002,   821, -1002, -1002,   400,   969,
     932, -1002,   948,   932, -1002,   872, -1002,  1032,   527,   938,
   -1002,  1036,  1110,   983, -1002, -1002,   653, -1002,   821, -1002,
    1483, -1002,  1038,  1040,  1043,   220,  1052, -1002,   395,    70,
   -1002,   978,   285, -1002, -1002, -1002,   955, -1002,  1046, -1002,
     947, -1002, -1002, -1002,   395, -1002, -1002,  1020,  1276,   854,
   -1002,  1053,  1110, -1002, -1002,  1034,   960,  1065,   953, -1002,
   -1002,  1026, -1002, -1002,   386,  1071,  1371,  1076, -1002,   469,
     285, -1002,   870, -1002, -1002,   285, -1002, -1002,  1069,   973,
    1483,  1073,   794,  1074,  1078, -1002, -1002,  1483,  1031, -1002,
   -1002,  1081,  1483,  1037,  1083, -1002,   727, -1002,   544,  1077,
    1084,  1085,  1088,   187,   395, -1002,   148, -1002,   140, -1002,
      70,   653, -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002, -1002, -1002, -1002,  1110,  1057,   854,   960,
    1483, -1002,  1483,  1090,  1483, -1002, -1002,  1044,   870,   500,
   -1002, -1002,  1102,  1101, -1002,   293, -1002,  1371,   237,   290,
     284,   891,   231, -1002,   988, -1002, -1002, -1002,  1054, -1002,
   -1002, -1002,  1483,  1099, -1002, -1002, -1002,  1041, -1002,   395,
   -1002,   637, -1002,   557, -1002,   821, -1002,  1104, -1002,  1108,
     285,   187,  1067,  1017,   653,  1110,  1113, -1002,  1075, -1002,
    1065,   220, -1002,  1114,   891, -1002, -1002,  1371, -1002,  1371,
    1125, -1002, -1002,   873,  1115, -1002,    -4,  1483,  1098, -1002,
   -1002,   220,   821, -1002, -1002, -1002, -1002, -1002,   395, -1002,
   -1002, -1002,   231,   821,  1042,   988,  1097,  1021, -1002, -1002,
   -1002,  1143, -1002, -1002,  1144,  1116,  1101, -1002, -1002,   594,
    1145,   355,   471,  1112, -1002,  1060,   653,  1106,  1147, -1002,
     821, -1002,   220, -1002,  1051,   988, -1002, -1002,   603, -1002,
   -1002,  1111, -1002, -1002,   220,   794, -1002,  1103, -1002, -1002,
    1155,   659,  1079, -1002,  1118,  1117,  1164,  1054,   220, -1002,
    1110, -1002,   220,   671,  1132,  1167, -1002, -1002,  1168,  1086,
    1172, -1002,   220, -1002, -1002,   988, -1002,  1173, -1002, -1002
};

/* YYDEFACT[STATE-NUM] -- Default reduction number in state STATE-NUM.
   Performed when YYTABLE does not specify something else to do.  Zero
   means the default is an error.  */
static const yytype_int16 yydefact[] =
{
      18,     0,    18,     0,    17,     1,     2,    18,     0,     0,
       0,     0,     5,     6,     7,     8,    11,     9,    10,    12,
       0,     0,    20,    19,    21,     4,   284,     0,     0,     0,
       0,     0,     0,    15,   420,   187,   417,   419,     0,   414,
     416,   415,   418,     0,     0,    24,     0,   139,    13,    14,
       0,     0,   328,     0,   428,     0,     0,   419,   416,   419,
      30,   161,   144,     0,   434,   433,   431,   488,   489,    22,
      23,   326,   496,   497,   498,   499,     0,     0,     0,   500,
     515,   501,   495,   470,   504,   435,   436,   437,   438,   439,
     444,   452,   455,   460,   457,   458,   466,     0,   468,   494,
     471,   410,   509,   469,   472,   293,   330,   332,   291,     0,
     427,   426,   425,   424,   423,     0,   704,    84,   110,     0,
      28,    31,   166,     0,   143,    16,   429,   432,   470,   464,
     518,   517,   465,   502,     0,     0,   514,     0,     0,     0,
       0,     0,     0,     0,     0,     0,     0,   476,   475,   473,
     478,   477,   474,   451,     0,   236,   235,   479,   480,   481,
     482,   483,   484,     0,   454,     0,   490,   491,   492,   493,
       0,   487,   485,   486,     0,     0,   463,   461,     0,     0,
       0,     0,   329,     0,     0,   431,   416,    90,   115,    54,
       0,    59,    29,     0,   165,   141,     0,     0,     0,     0,
       0,     0,     0,     0,     0,     0,   183,   184,     0,     0,
     145,   151,     0,     0,   276,   146,   275,   147,   149,   154,
     155,   156,   150,   148,   152,   159,   160,   153,   157,   158,
     516,   232,   233,     0,   441,   455,   443,   448,   450,   440,
     445,   446,   442,   447,   449,   453,   513,   456,   459,   462,
     467,   503,     0,     0,     0,     0,   292,   330,   333,   327,
     430,     0,    89,     0,   114,    55,     0,    51,     0,    38,
      76,    58,   163,   167,   168,     0,   169,   170,   171,   172,
     173,   174,   175,   177,   178,   176,   142,   421,   319,   318,
     317,   320,   420,     0,     0,   335,     0,   269,   549,   548,
       0,   550,     0,     0,   188,     0,     0,   284,     0,     0,
       0,   179,     0,     0,   411,   505,   470,   512,   510,   511,
     331,    85,     0,    91,   102,   103,    95,    96,    92,    93,
      94,   104,    99,    97,    98,   107,   108,   100,   101,   105,
     106,     0,     0,     0,     0,   116,   119,   118,   117,     0,
      50,     0,    39,     0,    35,     0,    79,     0,    60,    67,
      68,    63,    64,    62,    69,    70,    71,    61,    65,    74,
      75,    66,    72,    73,     0,   421,   211,   422,     0,     0,
       0,     0,     0,   337,     0,     0,   268,     0,   547,     0,
       0,   193,   180,     0,     0,   273,     0,     0,     0,     0,
     201,   186,   185,   234,   514,     0,   611,   402,   401,   400,
       0,   121,   703,   126,   112,     0,    33,    54,    56,     0,
      34,     0,    77,    78,    26,   164,     0,   182,   140,   321,
       0,   293,   288,     0,     0,   390,   389,   396,   397,     0,
       0,   391,   393,   395,   338,   351,    48,   269,     0,     0,
     413,   305,   195,   196,   194,   190,     0,   298,     0,     0,
       0,     0,     0,     0,   242,     0,     0,   421,     0,   251,
     252,   421,     0,     0,     0,     0,     0,   206,     0,   513,
       0,   641,     0,     0,     0,   562,   563,   667,     0,   663,
     109,   611,   613,   614,   636,   619,   661,   615,   665,   616,
     669,   671,   617,   618,     0,   697,     0,     0,   123,   121,
       0,   125,   113,   421,    52,    57,     0,    32,    38,    40,
       0,    80,   419,    83,    82,    81,   634,    27,   421,   162,
     536,     0,   220,   212,   221,   216,   217,   213,   214,   222,
     215,   218,   224,   225,   219,   223,   288,     0,   294,   295,
     287,   289,     0,   323,   322,   334,     0,     0,   388,   394,
       0,   339,     0,     0,   270,   412,   551,     0,     0,     0,
       0,     0,   301,   300,    48,   299,   285,   240,   238,   241,
     272,     0,     0,     0,   265,     0,     0,   277,   278,     0,
     280,     0,   282,   283,    48,     0,   372,   383,   382,   377,
     371,   386,   374,   380,   373,   375,   379,   376,   381,   387,
     378,   384,   385,     0,   359,   361,   207,   208,   203,     0,
       0,   554,     0,   337,   642,     0,   641,     0,   666,     0,
     662,    87,   580,   681,   612,     0,     0,     0,   622,     0,
       0,     0,     0,   684,     0,   660,   664,   668,   670,   691,
     702,   398,     0,   122,     0,   470,   130,   455,     0,    48,
      36,    44,    43,    41,    45,    42,     0,     0,     0,     0,
     519,   536,   534,     0,   522,   523,   524,   560,     0,   525,
     576,   533,   579,   526,   527,   528,   595,   529,   530,   531,
     532,   537,     0,   286,   259,   470,   263,   316,   325,   324,
       0,   370,     0,    54,     0,     0,    49,   296,   308,   304,
       0,   189,   193,   197,     0,     0,   254,   470,     0,   274,
       0,     0,   244,     0,   279,   281,     0,   368,     0,   365,
     367,     0,     0,   358,   362,     0,     0,   181,     0,   556,
       0,   639,     0,   337,     0,   681,    88,   421,   682,   674,
     564,     0,   698,   701,   699,    90,     0,   620,   623,   685,
     686,   408,     0,   635,     0,   688,   692,     0,     0,     0,
     131,   124,   132,   127,   129,     0,   111,    53,    46,    25,
     227,   521,     0,   599,     0,   599,     0,     0,   607,   538,
     552,     0,   564,     0,     0,   593,     0,   596,   559,   575,
     578,   595,     0,     0,   262,     0,   369,   392,     0,     0,
     354,    38,     0,   306,   191,   200,   198,   199,     0,   297,
     237,     0,     0,     0,   257,     0,   266,     0,   271,     0,
     246,   303,     0,     0,   364,   357,   359,   202,   206,   209,
     555,     0,     0,   643,   645,   419,     0,   637,     0,   674,
       0,     0,   565,     0,   566,   680,     0,   182,     0,   611,
       0,   337,     0,   687,     0,     0,     0,   689,     0,     0,
       0,   703,     0,   128,    47,    48,   229,   228,   230,     0,
     603,   600,     0,   603,   609,   556,   608,     0,     0,   540,
     539,     0,     0,     0,   598,   597,   536,   591,    48,   258,
       0,   261,     0,     0,   353,     0,     0,   342,   421,   288,
     239,     0,     0,   256,   264,   267,     0,   245,     0,   363,
     365,   360,   204,   210,     0,   557,   553,     0,   182,   681,
     645,     0,     0,    86,   569,   573,   603,   570,     0,   700,
     696,     0,   610,   624,   625,   414,     0,     0,   683,     0,
       0,   407,   691,   399,   120,     0,    37,   231,     0,     0,
       0,     0,   536,     0,     0,   606,   544,     0,   542,   541,
     577,     0,     0,     0,     0,   260,    56,   352,    54,     0,
       0,   341,     0,   298,     0,   255,   419,   243,   249,   366,
     288,   536,   653,   654,   649,   650,   647,   648,   655,   656,
     651,   658,   659,   652,   646,   657,     0,     0,   681,   603,
       0,   572,     0,     0,     0,   568,   567,     0,   627,   629,
     409,   314,     0,   310,   313,   470,   315,     0,   420,   416,
     408,   688,   133,   226,     0,   587,   604,   605,   582,   602,
     558,   545,     0,     0,   543,   561,   601,     0,   302,     0,
     355,   345,   340,    38,   336,    48,   253,     0,   250,     0,
       0,   298,     0,     0,   536,     0,     0,   574,   701,   673,
     570,   599,   626,     0,   631,    90,   693,     0,   309,     0,
       0,   404,   403,   135,     0,   509,     0,     0,   584,   546,
     535,   599,    48,   349,   348,   346,   350,   347,     0,   343,
     192,   247,   248,    48,     0,     0,     0,     0,   672,   675,
     571,     0,   628,   630,     0,     0,   310,   312,   690,   137,
       0,   536,   508,     0,   588,     0,   536,     0,     0,   356,
      48,   205,   599,   678,     0,     0,   694,   632,   611,   311,
     138,     0,   136,   589,   599,   536,   585,     0,   594,   344,
       0,     0,     0,   678,     0,     0,     0,   582,   599,   640,
       0,   677,   599,     0,     0,     0,   586,   583,     0,     0,
       0,   676,   599,   134,   581,     0,   638,     0,   679,   621
};

/* YYPGOTO[NTERM-NUM].  */
static const yytype_int16 yypgoto[] =
{
   -1002, -1002,  1181,  1190, -1002, -1002, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002,   206, -1002, -1002, -1002, -1002, -1002,   177,
     253, -1002, -1002,   682,  -768, -1002, -1002,  -497, -1002, -1002,
     781,  -685,   226, -1002, -1002, -1002, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002, -1002, -1002,  1016, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002, -1002,  -640,   695, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002, -1002, -1002, -1002, -1002,  -111,  1082, -1002,
     327,   -48, -1002, -1002,   497, -1002, -1002, -1002, -1002,   374,
   -1002, -1002, -1002, -1002,  -186, -1002, -1002,   -39, -1002,  -199,
   -1002, -1002,   394, -1002, -1002, -1002, -1002, -1002, -1002, -1002,
   -1002, -1002, -1002,   302, -1002,   755, -1002,  -729, -1002, -1002,
     502,    -7,   774, -1002, -1002, -1002, -1002,  -108, -1002,    18,
    -104,   -69,  -510, -1002,   -43,   -42, -1002,   -91,   -72,  -919,
   -1002,   297,   -74,   -83, -1002, -1002,   199,   111,   152,   153,
     -82, -1002, -1002, -1002,   -40,  -185, -1002,   976, -1002,  -113,
    1122, -1002,  -570, -1002, -1002, -1002,   182, -1002, -1002, -1002,
   -1002,   252,   -73, -1002,   402,   513,  -120, -1002,   334,   414,
    -105, -1002,   699, -1002, -1002,   553, -1002, -1002, -1002,   488,
     179, -1002,   234, -1002,   -67, -1002,   -21, -1002,   389,  -343,
     -19, -1002, -1002,  -129,  1080,   -64,   207, -1002, -1002, -1002,
   -1002, -1002,  1448, -1002,  1124, -1002,   -46,   -24, -1002,  1100,
   -1002,    71, -1002, -1002, -1002, -1002, -1002, -1002, -1002,   -20,
    1019, -1001,   183,   -26,  1192, -1002,  -861,   610, -1002, -1002,
   -1002, -1002, -1002, -1002, -1002, -1002, -1002,  -601, -1002, -1002,
    -418, -1002,   382, -1002, -1002,   581,  -348,   490,  -852,   210,
     269, -1002, -1002,   600, -1002,  -154, -1002,   128, -1002, -1002,
   -1002,   201, -1002, -1002, -1002,   491, -1002, -1002,  -599, -1002,
   -1002,  -814, -1002, -1002, -1002, -1002,   155,  -359, -1002, -1002,
   -1002, -1002, -1002, -1002, -1002, -1002, -1002,   224,   883, -1002,
     651, -1002, -1002,   678, -1002,   372, -1002, -1002,   884,  -200,
     901,  -173, -1002,   798,   460,   806,   159,  -691, -1002, -1002,
   -1002,   283,   246,   375,   305, -1002, -1002, -1002, -1002, -1002,
    -612,  -392,  -340,    -1, -1002
};

/* YYDEFGOTO[NTERM-NUM].  */
static const yytype_int16 yydefgoto[] =
{
       0,     1,     6,     7,    12,    13,    14,    22,    32,    49,
       3,     4,    23,    81,    15,    60,   528,   191,   120,   192,
     121,   353,   420,   354,   355,   666,   875,   563,   266,   350,
     267,   268,   516,   270,   271,   358,   357,   422,   423,   521,
      16,   187,   406,   747,   261,   857,   323,   484,    17,   188,
     513,   263,   264,   345,   342,   508,   652,   411,   511,   654,
     771,   772,  1083,  1119,  1141,    18,    62,   287,   123,   124,
     210,    19,   122,   375,   193,   194,   273,   324,   275,   213,
     400,    36,   392,   570,   455,   456,   818,   478,   735,   618,
     619,   924,   427,   533,   325,   878,   958,   548,   231,   163,
     465,   715,   578,   466,   467,   829,   722,   917,  1059,  1060,
     468,   469,   822,   716,   470,   549,   803,   694,   471,   720,
     584,   409,   386,   827,   472,   214,   473,   326,   216,   412,
     327,   429,   550,   430,   431,   432,   551,   328,   329,   574,
     575,   538,   330,   331,   568,   569,  1022,  1078,  1023,  1024,
     332,   291,   380,   552,    82,    53,   107,   182,   184,   333,
     334,   383,   445,   705,   906,   981,   907,  1098,   561,   809,
     904,   810,   335,   613,   733,   614,   336,   728,   834,   729,
     337,   439,   615,   440,   558,   441,   442,   338,   767,   410,
     869,   952,   863,   178,   339,   300,   128,    38,    39,   378,
      58,   114,    41,    42,   126,    66,   935,    85,    86,    87,
      88,    89,    90,   153,    91,   164,   235,    93,    94,    95,
     176,    96,   154,   165,   174,    97,   170,    98,    99,   100,
     101,  1084,   179,  1085,   103,   104,   669,   670,   671,   672,
     673,   889,   968,  1043,   890,   969,  1044,   302,   388,   674,
     487,   739,   842,   675,   676,   677,   678,   855,   936,  1015,
     937,  1011,   679,   680,   681,   682,   683,  1088,  1127,   684,
    1086,  1035,   685,   801,   686,   795,   796,   797,   880,   894,
     687,   961,   688,   689,   887,   690,   941,   942,   491,   492,
     861,   757,   758,  1019,  1072,  1075,  1113,   858,   493,   644,
     494,   930,   844,   623,   624,   927,   928,  1004,   495,   496,
     497,   498,   499,   500,   851,   501,  1151,   749,   750,   502,
     649,   866,   867,   765,   766,   503,   859,   504,   637,   752,
    1036,   691,   506,   340,    56
};

/* YYTABLE[YYPACT[STATE-NUM]] -- What to do in state STATE-NUM.  If
   positive, shift that token.  If negative, reduce the rule whose
   number is the opposite.  If YYTABLE_NINF, syntax error.  */
static const yytype_int16 yytable[] =
{
      37,   413,    40,    24,   226,    92,   232,   111,   276,   105,
     106,   223,   770,   211,   505,   112,   215,    54,   808,   227,
     217,   740,    57,    59,   754,   102,    27,    28,    29,    31,
      83,   526,   426,   218,   313,   973,   693,    54,    33,    54,
     971,   221,   222,   905,   136,   185,   127,   490,    46,    34,
     220,   225,   219,   741,   849,  1123,   130,   228,   488,   616,
     133,    50,    51,    54,  1055,   628,   155,   876,    20,   963,
      51,   632,  -562,   177,   284,   547,    34,   714,    50,    51,
    1009,   125,  -419,   274,    35,   360,   277,    50,    51,   233,
     278,  -307,    34,   480,    37,   877,   186,   726,  -562,   505,
      35,  1038,   628,   279,  1133,    21,   567,   617,    54,  1034,
      54,   281,   282,    54,   230,   156,    64,   246,   405,   247,
     280,   283,  1013,   229,   589,   134,    51,   939,   591,   398,
    1062,     5,   634,   294,  1153,   629,    50,    51,   105,   257,
     105,   258,  1103,   488,   346,   117,  -419,   129,   289,   132,
     249,   370,    50,    51,  1063,   134,    51,   488,   368,   347,
     359,    51,   777,   361,   135,   127,   371,   362,    69,    70,
     658,   975,   882,   847,  1178,    43,  -419,    50,    51,   301,
     363,    26,   895,    34,    52,   668,   883,   399,   366,   367,
      50,    51,   296,   285,   303,  1066,   305,   365,   369,   364,
     632,    52,    30,  1106,   372,    26,    92,   635,   317,   317,
      52,  -419,   636,  1107,   290,   293,   295,   297,   407,   297,
     304,   297,   306,   308,   628,   343,   102,   310,   318,   319,
      26,    83,   292,   316,   316,    50,    51,   572,  1006,    26,
      -3,   534,  1057,  1046,   118,   135,   250,    26,    52,   628,
      64,  -405,   489,   134,    51,   790,  -419,   559,    84,    52,
    1143,   351,   825,   348,   401,  1146,   408,   403,   481,   489,
     373,   916,    50,    51,  -419,    52,   311,   404,    52,   294,
     793,    54,   632,   573,  1157,   905,   297,   966,    50,   862,
      21,   944,   762,   808,   629,    44,    54,   134,    51,    64,
      52,   344,   397,  -405,  -406,   645,  -507,   543,  1169,  -419,
    -507,  1079,    34,    52,   541,   446,   532,  1065,  -419,   535,
      35,   451,   544,   536,   457,   458,   645,   297,  -405,   630,
     402,   794,   646,   376,   437,    45,   537,   489,   105,   434,
     297,    51,   438,   823,   539,   540,   105,   450,   421,   577,
     452,   489,    71,   646,   542,    48,  -406,   464,    52,   479,
      51,   791,   415,    34,   792,   166,   630,    51,   698,   699,
     253,    35,   489,   297,   254,   255,    52,    47,   956,    55,
     480,  -406,   292,   167,   711,   485,   486,   105,   546,    34,
      35,   580,   712,   553,   846,    52,    61,    35,   453,   983,
     292,   974,   522,   447,   850,   594,   480,   454,    35,    63,
     509,    52,   554,     8,  -520,   171,   475,   480,  -592,   579,
      52,   172,    34,   173,     9,    34,   545,    26,   566,   413,
    -592,    10,  -705,    35,   168,    35,  -705,   109,   837,    65,
      34,   108,   480,   881,   113,   881,   838,   659,    35,   571,
     385,   627,   119,  -269,   169,   626,   585,   480,   775,    84,
     315,    11,   485,   486,   657,    54,   481,   505,  -520,  -592,
     485,   486,  1111,    51,   297,  1125,   137,   627,   251,  1140,
    1061,   297,   252,   115,   643,   486,   651,   116,   630,   655,
     520,   626,  1128,   254,   255,    34,  1028,   805,    65,   522,
     931,   696,    54,    35,    35,   522,    51,   138,   509,   485,
     486,   488,   480,   630,  -695,   638,   140,   139,   949,    34,
     639,   640,    71,    65,   692,   950,   695,    35,   641,   852,
     667,   175,   435,  1150,    54,   696,  -695,   800,  -706,  -506,
     105,   719,  -706,  -506,  -695,  1156,    54,   853,   854,   297,
     180,   951,  -512,  -695,    34,   727,  -512,  -512,  1100,  1168,
     717,  -634,    35,  1170,   180,   982,  -290,   298,  -695,   256,
     108,   459,   108,  1177,   730,   181,    34,   105,   737,    71,
     436,   183,   189,   482,    35,   642,    65,   815,   816,   110,
     155,   190,   259,   269,   448,  1129,   768,   778,   265,   195,
     769,   301,  -695,   460,   723,   272,  1131,   817,    51,   461,
     286,   307,   736,   820,    51,   299,   774,   821,   759,   760,
     761,   485,   486,    54,  -695,   899,  -695,   309,   462,   900,
     292,    54,   311,  1149,   312,    54,    34,   297,    35,   156,
      26,   911,   321,   288,    35,   912,   522,   480,    35,   824,
     485,   486,   828,   751,   437,   141,   804,   341,    51,   352,
     135,   463,   438,   157,   158,   159,   160,   161,   162,  1160,
     485,   486,  -590,  1161,    34,    54,   377,    71,   804,   661,
     292,  1160,    35,   349,  -590,  1171,  1093,   621,    35,   625,
     356,   374,   142,   379,   232,   143,   481,    54,  -284,   662,
     663,   144,   381,   384,   664,   489,  1094,  1095,   385,   382,
      54,  1096,  -520,   585,   387,   389,  -592,   656,   482,   665,
     483,   845,   486,  -590,   390,   391,  1097,   393,  -592,   873,
     145,   881,    65,   898,   394,   395,   396,   146,   297,    54,
      54,    54,   993,   147,   416,   148,   505,   149,   150,   151,
     414,   881,   152,   157,   158,   159,   160,   161,   162,   901,
     417,   418,   419,   700,   377,   424,   425,  -592,   108,   706,
     108,   443,   428,   108,   708,   105,   909,   233,   108,   108,
     433,   579,   108,   108,   444,   449,   474,   871,   476,   477,
     488,   507,   881,   727,    21,   510,   512,   515,   398,    51,
     517,   902,   518,   529,   881,   519,   556,   527,  1002,   555,
     696,   893,   730,   557,    52,  1000,    92,   992,   881,   108,
     994,   292,   881,  1003,   995,    54,   297,   845,   486,    35,
     401,   560,   881,   562,   744,   695,   102,   996,   485,   486,
     565,    83,   576,   753,   581,   998,   999,   918,   583,   108,
     586,  -520,  -520,  -520,   696,  1001,   377,  -592,   587,   588,
     377,   590,   592,   108,   593,   595,   620,   301,   622,  -592,
     631,   633,   650,   703,   710,   485,   486,   702,   697,   695,
     707,   105,   990,   709,  -418,  -418,  -418,   704,  -418,  -418,
    -418,   986,  -418,   713,    51,   721,   402,   196,   979,   718,
     724,   725,   377,   197,   530,   108,  -418,  -418,  -592,   731,
     732,   734,   199,   742,   738,  1056,   292,   377,   746,   745,
     201,   748,   755,   297,    35,  1025,   696,  1005,    37,  1030,
    1029,   756,   776,   773,  1032,   779,   764,  -418,   780,   806,
     811,   485,   486,   802,   812,   840,  -520,  -520,  -520,   832,
     202,   695,  -592,   813,   819,   830,   831,   833,  -418,   835,
     843,   204,   839,   860,  -592,   205,    54,   856,    21,   531,
     485,   486,   108,   841,   848,   864,   206,   207,  -418,   209,
    1092,   626,   865,   868,   489,   884,  -418,   870,   317,   879,
     888,   753,   896,    51,   885,   886,   874,    67,   891,    68,
     903,   753,  -520,  -592,   908,    54,  1025,   914,  -418,   108,
      54,   915,    54,   316,   919,    34,    69,    70,    71,    72,
      73,    74,    75,    35,    76,   480,   923,   926,   933,  1130,
     929,   940,   782,   943,   946,   947,   948,   953,   954,  1102,
     959,   955,   783,   485,   486,   960,   965,   967,   925,   784,
     970,   976,   962,   972,   977,   108,  1025,   978,   980,   317,
     938,   785,   984,   987,   786,   988,   991,    77,  1008,    84,
      78,    79,  1010,  1012,   155,  1014,    80,  1020,  1016,   787,
     788,  1027,    54,  1033,   316,  1017,  1034,  1037,  1039,   317,
    1051,   443,  1040,   789,  1042,  1045,  1047,  1048,  1052,  1053,
     485,   486,  1054,  1064,  1069,   485,   486,   108,  1076,  1071,
     108,  1077,  1087,  1090,   316,    51,  1091,   485,   486,    67,
     913,    68,  1101,   156,   485,   486,  1104,  1108,  1112,   317,
    1105,  1118,  1109,  1121,  1135,  1132,   377,    34,    69,    70,
      71,    72,    73,    74,    75,    35,    76,   157,   158,   159,
     160,   161,   162,  1026,   316,  1126,  1134,  1136,  1137,  1142,
     196,  1148,  1138,  1144,  1145,  1147,   197,   753,  1152,  1159,
    1155,  1158,  1162,   198,  1041,   199,   200,  1164,  1166,  1172,
    1165,  1173,  1174,   201,   322,  -182,  1176,  1179,    25,    77,
       2,   108,    78,    79,  1058,   196,  1074,  1018,   514,  1175,
     660,   197,  1049,   262,   653,   957,   212,   108,   198,   814,
     199,   200,   922,   202,   985,   910,   582,  1067,   201,  1068,
    -182,   564,   826,   203,   204,   997,  1080,  1139,   205,  1116,
    1050,    21,  1117,   320,  1026,  1099,   934,   196,   921,   206,
     207,   208,   209,   197,  -633,   836,   224,   920,   202,  1089,
     198,   945,   199,   200,   989,   807,   701,   872,   203,   204,
     201,   322,  1120,   205,  1081,   260,    21,   964,  1122,   131,
     248,   314,   798,   196,   206,   207,   208,   209,   245,   197,
    1110,   781,   892,  1070,  1026,  1167,  1026,  1124,   199,   200,
     202,   799,   897,  1154,   753,   763,   201,   377,  -182,  1115,
     203,   204,  1007,   647,   743,   205,   523,   524,    21,   932,
     196,   648,  1163,   108,  1082,   196,   206,   207,   208,   209,
    1114,   197,  -644,  1073,   525,   199,   202,  1031,     0,     0,
     199,     0,     0,   201,     0,  -182,   203,   204,   201,     0,
       0,   205,     0,     0,    21,     0,     0,     0,     0,     0,
       0,     0,   206,   207,   208,   209,     0,     0,     0,     0,
       0,     0,     0,   202,     0,     0,     0,     0,   202,     0,
       0,     0,     0,   108,   204,     0,    51,     0,   205,   204,
      67,    21,    68,   205,     0,     0,    21,   531,     0,   206,
     207,   208,   209,     0,   206,   207,     0,   209,    34,    69,
      70,    71,    72,    73,    74,    75,    35,    76,     0,     0,
     596,     0,     0,     0,     0,     0,     0,     0,     0,     0,
     597,   598,   599,     0,     0,     0,     0,     0,   600,     0,
     601,     0,   602,     0,     0,     0,     0,     0,   108,     0,
     603,     0,     0,     0,     0,     0,     0,     0,     0,     0,
      77,     0,     0,    78,    79,     0,     0,  1021,   604,     0,
     605,     0,     0,     0,     0,     0,     0,     0,     0,     0,
     606,   607,     0,     0,    51,   608,   609,     0,    67,   610,
      68,     0,     0,     0,     0,   913,     0,   108,    51,   611,
     612,     0,    67,     0,    68,     0,    34,    69,    70,    71,
      72,    73,    74,    75,    35,    76,    51,     0,     0,     0,
      34,    69,    70,    71,    72,    73,    74,    75,    35,    76,
       0,     0,     0,     0,     0,     0,     0,     0,    34,    69,
      70,    71,    72,    73,    74,    75,    35,    76,     0,     0,
       0,     0,     0,     0,     0,    51,     0,     0,    77,     0,
       0,    78,    79,     0,     0,     0,     0,     0,     0,     0,
       0,     0,    77,     0,     0,    78,    79,    34,    69,    70,
      71,    72,    73,    74,    75,    35,     0,     0,     0,     0,
      77,     0,     0,    78,    79,   234,   236,   237,   238,   239,
     240,   241,   242,   243,   244,     0,     0,     0,     0,     0,
       0,     0,     0,     0,     0,     0,     0,     0,     0,     0,
       0,     0,     0,     0,     0,     0,     0,     0,     0,    77,
       0,     0,     0,    79
};

static const yytype_int16 yycheck[] =
{
      21,   341,    21,     4,   124,    51,   135,    55,   194,    52,
      52,   124,   652,   124,   406,    55,   124,    37,   703,   124,
     124,   622,    43,    44,   636,    51,     8,     9,    10,    11,
      51,   423,   375,   124,   233,   896,   546,    57,    20,    59,
     892,   124,   124,   811,    83,   109,    66,   406,    30,    27,
     124,   124,   124,   623,   745,    59,    77,   124,   406,    54,
      81,     4,     5,    83,   983,   483,    56,    64,    73,   883,
       5,    14,    15,    97,   194,     5,    27,   574,     4,     5,
     932,    63,    25,   194,    35,   271,   194,     4,     5,   135,
     194,    71,    27,    44,   115,    92,   115,   594,    15,   491,
      35,   962,   520,   194,  1105,   110,    86,   102,   128,   113,
     130,   194,   194,   133,   134,   105,    94,   163,   317,   165,
     194,   194,   936,   124,   467,     4,     5,   856,   471,    13,
     991,     0,   491,   197,  1135,   483,     4,     5,   181,   181,
     183,   183,  1061,   491,   264,    71,    25,    76,   196,    78,
     174,   271,     4,     5,  1006,     4,     5,   505,   271,   264,
     271,     5,   659,   271,    94,   185,   271,   271,    28,    29,
     513,   900,   784,   743,  1175,    84,    25,     4,     5,   200,
     271,    27,   794,    27,   127,   528,   785,    71,   271,   271,
       4,     5,   199,   194,   201,  1009,   203,   271,   271,   271,
      14,   127,    48,  1064,   271,    27,   252,    63,   254,   255,
     127,    25,    68,  1065,   196,   197,   198,   199,    40,   201,
     202,   203,   204,   205,   642,    45,   252,   209,   254,   255,
      27,   252,    27,   254,   255,     4,     5,    50,   929,    27,
       0,   427,    94,   972,    71,    94,   175,    27,   127,   667,
      94,    14,   406,     4,     5,   673,    25,   442,    51,   127,
    1121,   268,    59,   264,   312,  1126,    88,   313,    93,   423,
     271,    59,     4,     5,    25,   127,    14,   316,   127,   343,
      63,   301,    14,    96,  1145,  1053,   268,   888,     4,     5,
     110,   861,   117,   978,   642,    84,   316,     4,     5,    94,
     127,   121,   309,    66,    14,   505,     6,   427,  1160,    25,
      10,    18,    27,   127,   427,   384,   427,  1008,    25,   427,
      35,   390,   427,   427,   393,   394,   526,   309,    91,   483,
     312,   114,   505,    71,   382,    71,   427,   491,   381,   381,
     322,     5,   382,    94,   427,   427,   389,   389,   355,    27,
      54,   505,    30,   526,   427,    14,    66,   396,   127,   405,
       5,    12,   344,    27,    15,     8,   520,     5,   553,   554,
      18,    35,   526,   355,    22,    23,   127,    71,   875,    25,
      44,    91,    27,    26,     6,   406,   406,   430,   430,    27,
      35,   460,    14,   433,   742,   127,    71,    35,   102,   909,
      27,   898,   423,   385,   747,   474,    44,   111,    35,    10,
     411,   127,   433,    42,    59,     3,   398,    44,    63,   459,
     127,     9,    27,    11,    53,    27,   427,    27,   449,   769,
      75,    60,    10,    35,    77,    35,    14,     4,     6,    50,
      27,    52,    44,   783,    55,   785,    14,   516,    35,   456,
      10,   115,    66,    13,    97,    93,   463,    44,   657,   252,
     253,    90,   483,   483,   510,   485,    93,   859,   113,   114,
     491,   491,  1071,     5,   456,  1087,    41,   115,     6,  1119,
     990,   463,    10,    10,   505,   505,   507,    14,   642,   510,
     117,    93,  1091,    22,    23,    27,    27,   696,   109,   520,
     848,   547,   522,    35,    35,   526,     5,    87,   509,   530,
     530,   859,    44,   667,     5,    47,   123,   116,    53,    27,
      52,    53,    30,   134,   531,    60,   547,    35,    60,   106,
     117,     7,    40,  1132,   554,   581,    27,   691,    10,     6,
     583,   583,    14,    10,    35,  1144,   566,   124,   125,   531,
      25,    86,    18,    44,    27,   595,    22,    23,  1055,  1158,
     581,    93,    35,  1162,    25,   908,    27,    40,    59,   180,
     181,     5,   183,  1172,   595,    10,    27,   620,   620,    30,
      88,    99,     5,   115,    35,   117,   197,    69,    70,    40,
      56,    91,   128,     5,   387,  1092,    59,   666,    54,    59,
      63,   622,    93,    37,   586,    59,  1103,    89,     5,    43,
      90,    27,   619,     6,     5,    88,   655,    10,   639,   640,
     641,   642,   642,   643,   115,     6,   117,   111,    62,    10,
      27,   651,    14,  1130,    64,   655,    27,   619,    35,   105,
      27,     6,    46,    30,    35,    10,   667,    44,    35,   718,
     671,   671,   721,   635,   702,    41,   695,    63,     5,   102,
      94,    95,   702,   129,   130,   131,   132,   133,   134,    10,
     691,   691,    63,    14,    27,   695,   287,    30,   717,    49,
      27,    10,    35,     6,    75,    14,    49,   480,    35,   482,
      46,    90,    78,    13,   823,    81,    93,   717,    13,    69,
      70,    87,    13,    13,    74,   859,    69,    70,    10,    84,
     730,    74,    59,   720,    38,    13,    63,   510,   115,    89,
     117,   742,   742,   114,    13,     5,    89,    13,    75,   775,
     116,  1071,   343,   802,    71,    14,    71,   123,   720,   759,
     760,   761,   928,    15,    14,    17,  1138,    19,    20,    21,
      59,  1091,    24,   129,   130,   131,   132,   133,   134,   805,
      14,    13,     6,   556,   375,    59,    48,   114,   379,   562,
     381,   382,    14,   384,   567,   818,   818,   823,   389,   390,
      71,   821,   393,   394,    71,    10,    13,   769,     5,     5,
    1138,    13,  1132,   833,   110,     5,    53,    70,    13,     5,
      14,   808,    14,    14,  1144,    13,    71,    60,   928,    14,
     856,   793,   833,    13,   127,   928,   862,   928,  1158,   430,
     928,    27,  1162,   928,   928,   845,   808,   848,   848,    35,
     878,    66,  1172,    12,   627,   856,   862,   928,   859,   859,
      14,   862,    14,   636,     5,   928,   928,   829,    84,   460,
     108,    57,    58,    59,   900,   928,   467,    63,    14,    14,
     471,    14,    14,   474,    14,     5,    99,   888,     5,    75,
      59,    15,    13,     5,    71,   896,   896,    10,    14,   900,
      14,   924,   924,    14,     3,     4,     5,    91,     7,     8,
       9,   912,    11,    13,     5,    13,   878,    39,   905,    84,
      14,    14,   513,    45,    46,   516,    25,    26,   114,     6,
      10,    16,    54,   100,    98,   984,    27,   528,    42,    15,
      62,    67,    65,   905,    35,   946,   972,   928,   949,   950,
     949,     5,    14,     6,   955,    14,    66,    56,    59,    14,
       5,   962,   962,    13,    59,   738,    57,    58,    59,     6,
      92,   972,    63,    31,    14,    14,    14,    10,    77,    14,
       6,   103,    13,   756,    75,   107,   986,    70,   110,   111,
     991,   991,   583,   101,   100,    76,   118,   119,    97,   121,
    1049,    93,    91,   110,  1138,    14,   105,    63,  1034,   782,
      85,   784,    75,     5,   787,   788,    50,     9,   791,    11,
       6,   794,   113,   114,    52,  1025,  1027,    95,   127,   620,
    1030,    14,  1032,  1034,    14,    27,    28,    29,    30,    31,
      32,    33,    34,    35,    36,    44,    70,    14,    14,  1098,
      15,    46,    51,     6,     5,    76,    14,    14,    14,  1060,
      71,    13,    61,  1064,  1064,   113,    14,   109,   841,    68,
      14,    13,   104,    70,    14,   666,  1077,    14,     6,  1105,
     853,    80,    84,   108,    83,    19,    46,    79,    15,   862,
      82,    83,    38,   113,    56,    10,    88,     6,   125,    98,
      99,     5,  1102,    14,  1105,    59,   113,    14,    14,  1135,
      13,   702,    14,   112,    63,    14,    59,    14,    14,    14,
    1121,  1121,    14,    46,    14,  1126,  1126,   718,     6,    65,
     721,    10,    58,    14,  1135,     5,    75,  1138,  1138,     9,
      16,    11,    14,   105,  1145,  1145,    59,    14,    14,  1175,
     113,     6,    57,    18,   113,    93,   747,    27,    28,    29,
      30,    31,    32,    33,    34,    35,    36,   129,   130,   131,
     132,   133,   134,   946,  1175,    57,    59,    14,    14,    14,
      39,    14,    46,    51,   104,    59,    45,   960,   117,    14,
      59,    68,    93,    52,   967,    54,    55,    59,    14,    47,
      63,    14,    14,    62,    63,    64,    14,    14,     7,    79,
       0,   802,    82,    83,   988,    39,  1019,   944,   417,   113,
     518,    45,   976,   187,   509,   878,   124,   818,    52,   712,
      54,    55,   838,    92,   912,   821,   461,  1010,    62,  1012,
      64,   447,   720,   102,   103,   928,  1027,  1116,   107,  1077,
     978,   110,  1079,   257,  1027,  1053,   126,    39,   836,   118,
     119,   120,   121,    45,    46,   732,   124,   833,    92,  1042,
      52,   862,    54,    55,   920,   702,   557,   769,   102,   103,
      62,    63,  1083,   107,  1030,   185,   110,   885,  1085,    77,
     170,   252,   691,    39,   118,   119,   120,   121,   154,    45,
    1070,   671,   792,  1014,  1077,  1157,  1079,  1086,    54,    55,
      92,   691,   801,  1138,  1087,   644,    62,   908,    64,  1075,
     102,   103,   930,   505,   626,   107,   423,   423,   110,   849,
      39,   505,  1153,   924,  1031,    39,   118,   119,   120,   121,
    1074,    45,    46,  1018,   423,    54,    92,   952,    -1,    -1,
      54,    -1,    -1,    62,    -1,    64,   102,   103,    62,    -1,
      -1,   107,    -1,    -1,   110,    -1,    -1,    -1,    -1,    -1,
      -1,    -1,   118,   119,   120,   121,    -1,    -1,    -1,    -1,
      -1,    -1,    -1,    92,    -1,    -1,    -1,    -1,    92,    -1,
      -1,    -1,    -1,   984,   103,    -1,     5,    -1,   107,   103,
       9,   110,    11,   107,    -1,    -1,   110,   111,    -1,   118,
     119,   120,   121,    -1,   118,   119,    -1,   121,    27,    28,
      29,    30,    31,    32,    33,    34,    35,    36,    -1,    -1,
      42,    -1,    -1,    -1,    -1,    -1,    -1,    -1,    -1,    -1,
      52,    53,    54,    -1,    -1,    -1,    -1,    -1,    60,    -1,
      62,    -1,    64,    -1,    -1,    -1,    -1,    -1,  1049,    -1,
      72,    -1,    -1,    -1,    -1,    -1,    -1,    -1,    -1,    -1,
      79,    -1,    -1,    82,    83,    -1,    -1,    86,    90,    -1,
      92,    -1,    -1,    -1,    -1,    -1,    -1,    -1,    -1,    -1,
     102,   103,    -1,    -1,     5,   107,   108,    -1,     9,   111,
      11,    -1,    -1,    -1,    -1,    16,    -1,  1098,     5,   121,
     122,    -1,     9,    -1,    11,    -1,    27,    28,    29,    30,
      31,    32,    33,    34,    35,    36,     5,    -1,    -1,    -1,
      27,    28,    29,    30,    31,    32,    33,    34,    35,    36,
      -1,    -1,    -1,    -1,    -1,    -1,    -1,    -1,    27,    28,
      29,    30,    31,    32,    33,    34,    35,    36,    -1,    -1,
      -1,    -1,    -1,    -1,    -1,     5,    -1,    -1,    79,    -1,
      -1,    82,    83,    -1,    -1,    -1,    -1,    -1,    -1,    -1,
      -1,    -1,    79,    -1,    -1,    82,    83,    27,    28,    29,
      30,    31,    32,    33,    34,    35,    -1,    -1,    -1,    -1,
      79,    -1,    -1,    82,    83,   137,   138,   139,   140,   141,
     142,   143,   144,   145,   146,    -1,    -1,    -1,    -1,    -1,
      -1,    -1,    -1,    -1,    -1,    -1,    -1,    -1,    -1,    -1,
      -1,    -1,    -1,    -1,    -1,    -1,    -1,    -1,    -1,    79,
      -1,    -1,    -1,    83
};

/* YYSTOS[STATE-NUM] -- The symbol kind of the accessing symbol of
   state STATE-NUM.  */
static const yytype_int16 yystos[] =
{
       0,   136,   138,   145,   146,     0,   137,   138,    42,    53,
      60,    90,   139,   140,   141,   149,   175,   183,   200,   206,
      73,   110,   142,   147,   468,   137,    27,   264,   264,   264,
      48,   264,   143,   264,    27,    35,   216,   331,   332,   333,
     335,   337,   338,    84,    84,    71,   264,    71,    14,   144,
       4,     5,   127,   290,   364,    25,   469,   331,   335,   331,
     150,    71,   201,    10,    94,   333,   340,     9,    11,    28,
      29,    30,    31,    32,    33,    34,    36,    79,    82,    83,
      88,   148,   289,   331,   341,   342,   343,   344,   345,   346,
     347,   349,   351,   352,   353,   354,   356,   360,   362,   363,
     364,   365,   368,   369,   370,   269,   270,   291,   333,     4,
      40,   216,   289,   333,   336,    10,    14,    71,    71,    66,
     153,   155,   207,   203,   204,   264,   339,   364,   331,   356,
     331,   369,   356,   331,     4,    94,   232,    41,    87,   116,
     123,    41,    78,    81,    87,   116,   123,    15,    17,    19,
      20,    21,    24,   348,   357,    56,   105,   129,   130,   131,
     132,   133,   134,   234,   350,   358,     8,    26,    77,    97,
     361,     3,     9,    11,   359,     7,   355,   352,   328,   367,
      25,    10,   292,    99,   293,   340,   335,   176,   184,     5,
      91,   152,   154,   209,   210,    59,    39,    45,    52,    54,
      55,    62,    92,   102,   103,   107,   118,   119,   120,   121,
     205,   212,   213,   214,   260,   262,   263,   265,   272,   273,
     277,   278,   285,   294,   295,   307,   311,   315,   329,   468,
     364,   233,   338,   351,   347,   351,   347,   347,   347,   347,
     347,   347,   347,   347,   347,   349,   351,   351,   354,   352,
     356,     6,    10,    18,    22,    23,   333,   270,   270,   128,
     339,   179,   180,   186,   187,    54,   163,   165,   166,     5,
     168,   169,    59,   211,   212,   213,   229,   262,   265,   272,
     277,   278,   285,   307,   311,   468,    90,   202,    30,   216,
     264,   286,    27,   264,   340,   264,   256,   264,    40,    88,
     330,   331,   382,   256,   264,   256,   264,    27,   264,   111,
     264,    14,    64,   234,   365,   341,   331,   351,   368,   368,
     292,    46,    63,   181,   212,   229,   262,   265,   272,   273,
     277,   278,   285,   294,   295,   307,   311,   315,   322,   329,
     468,    63,   189,    45,   121,   188,   311,   315,   468,     6,
     164,   256,   102,   156,   158,   159,    46,   171,   170,   212,
     229,   262,   265,   272,   273,   277,   278,   285,   294,   307,
     311,   315,   329,   468,    90,   208,    71,   333,   334,    13,
     287,    13,    84,   296,    13,    10,   257,    38,   383,    13,
      13,     5,   217,    13,    71,    14,    71,   256,    13,    71,
     215,   216,   264,   351,   232,   234,   177,    40,    88,   256,
     324,   192,   264,   467,    59,   264,    14,    14,    13,     6,
     157,   256,   172,   173,    59,    48,   334,   227,    14,   266,
     268,   269,   270,    71,   270,    40,    88,   216,   289,   316,
     318,   320,   321,   333,    71,   297,   266,   264,   341,    10,
     270,   266,    54,   102,   111,   219,   220,   266,   266,     5,
      37,    43,    62,    95,   232,   235,   238,   239,   245,   246,
     249,   253,   259,   261,    13,   264,     5,     5,   222,   351,
      44,    93,   115,   117,   182,   331,   364,   385,   391,   400,
     422,   423,   424,   433,   435,   443,   444,   445,   446,   447,
     448,   450,   454,   460,   462,   466,   467,    13,   190,   468,
       5,   193,    53,   185,   165,    70,   167,    14,    14,    13,
     117,   174,   331,   433,   443,   445,   466,    60,   151,    14,
      46,   111,   212,   228,   229,   262,   265,   272,   276,   278,
     285,   294,   307,   311,   315,   468,   270,     5,   232,   250,
     267,   271,   288,   289,   331,    14,    71,    13,   319,   290,
      66,   303,    12,   162,   257,    14,   331,    86,   279,   280,
     218,   256,    50,    96,   274,   275,    14,    27,   237,   289,
     266,     5,   250,    84,   255,   256,   108,    14,    14,   334,
      14,   334,    14,    14,   266,     5,    42,    52,    53,    54,
      60,    62,    64,    72,    90,    92,   102,   103,   107,   108,
     111,   121,   122,   308,   310,   317,    54,   102,   224,   225,
      99,   341,     5,   438,   439,   341,    93,   115,   385,   391,
     400,    59,    14,    15,   422,    63,    68,   463,    47,    52,
      53,    60,   117,   331,   434,   444,   446,   448,   450,   455,
      13,   331,   191,   190,   194,   331,   341,   351,   334,   266,
     158,    49,    69,    70,    74,    89,   160,   117,   334,   371,
     372,   373,   374,   375,   384,   388,   389,   390,   391,   397,
     398,   399,   400,   401,   404,   407,   409,   415,   417,   418,
     420,   466,   256,   267,   252,   331,   351,    14,   290,   290,
     341,   317,    10,     5,    91,   298,   341,    14,   341,    14,
      71,     6,    14,    13,   162,   236,   248,   331,    84,   270,
     254,    13,   241,   264,    14,    14,   162,   289,   312,   314,
     331,     6,    10,   309,    16,   223,   256,   270,    98,   386,
     382,   297,   100,   438,   341,    15,    42,   178,    67,   452,
     453,   264,   464,   341,   465,    65,     5,   426,   427,   331,
     331,   331,   117,   435,    66,   458,   459,   323,    59,    63,
     189,   195,   196,     6,   232,   234,    14,   162,   266,    14,
      59,   372,    51,    61,    68,    80,    83,    98,    99,   112,
     385,    12,    15,    63,   114,   410,   411,   412,   390,   398,
     400,   408,    13,   251,   232,   234,    14,   320,   166,   304,
     306,     5,    59,    31,   219,    69,    70,    89,   221,    14,
       6,    10,   247,    94,   266,    59,   255,   258,   266,   240,
      14,    14,     6,    10,   313,    14,   310,     6,    14,    13,
     341,   101,   387,     6,   437,   331,   391,   297,   100,   452,
     334,   449,   106,   124,   125,   392,    70,   180,   432,   461,
     341,   425,     5,   327,    76,    91,   456,   457,   110,   325,
      63,   264,   324,   351,    50,   161,    64,    92,   230,   341,
     413,   467,   465,   413,    14,   341,   341,   419,    85,   376,
     379,   341,   392,   264,   414,   465,    75,   410,   266,     6,
      10,   351,   256,     6,   305,   159,   299,   301,    52,   270,
     237,     6,    10,    16,    95,    14,    59,   242,   264,    14,
     314,   309,   224,    70,   226,   341,    14,   440,   441,    15,
     436,   391,   449,    14,   126,   341,   393,   395,   341,   252,
      46,   421,   422,     6,   297,   333,     5,    76,    14,    53,
      60,    86,   326,    14,    14,    13,   162,   215,   231,    71,
     113,   416,   104,   416,   387,    14,   382,   109,   377,   380,
      14,   393,    70,   371,   162,   252,    13,    14,    14,   256,
       6,   300,   334,   267,    84,   248,   331,   108,    19,   313,
     270,    46,   212,   229,   262,   265,   272,   276,   278,   285,
     294,   307,   311,   315,   442,   468,   452,   440,    15,   393,
      38,   396,   113,   416,    10,   394,   125,    59,   155,   428,
       6,    86,   281,   283,   284,   331,   341,     5,    27,   335,
     331,   458,   331,    14,   113,   406,   465,    14,   371,    14,
      14,   341,    63,   378,   381,    14,   252,    59,    14,   167,
     306,    13,    14,    14,    14,   274,   266,    94,   148,   243,
     244,   267,   371,   393,    46,   452,   416,   341,   341,    14,
     395,    65,   429,   459,   154,   430,     6,    10,   282,    18,
     281,   327,   456,   197,   366,   368,   405,    58,   402,   341,
      14,    75,   266,    49,    69,    70,    74,    89,   302,   301,
     162,    14,   331,   274,    59,   113,   371,   393,    14,    57,
     394,   413,    14,   431,   457,   432,   283,   284,     6,   198,
     325,    18,   367,    59,   406,   465,    57,   403,   413,   162,
     266,   162,    93,   366,    59,   113,    14,    14,    46,   282,
     189,   199,    14,   371,    51,   104,   371,    59,    14,   162,
     413,   451,   117,   366,   421,    59,   413,   371,    68,    14,
      10,    14,    93,   451,    59,    63,    14,   402,   413,   393,
     413,    14,    47,    14,    14,   113,    14,   413,   366,    14
};

/* YYR1[RULE-NUM] -- Symbol kind of the left-hand side of rule RULE-NUM.  */
static const yytype_int16 yyr1[] =
{
       0,   135,   136,   137,   137,   138,   139,   139,   140,   140,
     140,   141,   141,   142,   143,   144,   144,   145,   146,   146,
     147,   147,   148,   148,   150,   149,   151,   151,   152,   152,
     153,   153,   154,   155,   156,   157,   157,   158,   159,   159,
     160,   160,   160,   160,   160,   160,   161,   161,   162,   162,
     163,   164,   164,   165,   166,   166,   167,   167,   168,   169,
     169,   170,   170,   170,   170,   170,   170,   170,   170,   170,
     170,   170,   170,   170,   170,   170,   171,   171,   172,   173,
     173,   174,   174,   174,   176,   177,   175,   178,   178,   179,
     180,   180,   181,   181,   181,   181,   181,   181,   181,   181,
     181,   181,   181,   181,   181,   181,   181,   181,   181,   182,
     184,   183,   185,   185,   186,   187,   187,   188,   188,   188,
     189,   190,   190,   191,   191,   192,   193,   193,   194,   194,
     194,   195,   195,   197,   196,   198,   198,   199,   199,   201,
     200,   202,   202,   203,   204,   204,   205,   205,   205,   205,
     205,   205,   205,   205,   205,   205,   205,   205,   205,   205,
     205,   207,   206,   208,   208,   209,   210,   210,   211,   211,
     211,   211,   211,   211,   211,   211,   211,   211,   211,   212,
     213,   213,   214,   214,   214,   215,   215,   216,   217,   217,
     218,   218,   219,   220,   220,   220,   220,   221,   221,   221,
     221,   222,   222,   223,   223,   224,   225,   225,   225,   226,
     226,   227,   227,   228,   228,   228,   228,   228,   228,   228,
     228,   228,   228,   228,   228,   228,   229,   230,   230,   230,
     231,   231,   232,   233,   233,   234,   234,   235,   236,   236,
     237,   237,   238,   239,   240,   240,   241,   242,   243,   244,
     244,   245,   245,   246,   247,   247,   248,   249,   250,   251,
     251,   252,   252,   252,   253,   254,   254,   255,   256,   257,
     257,   258,   259,   260,   261,   262,   262,   263,   263,   263,
     263,   263,   263,   263,   264,   265,   266,   266,   267,   267,
     268,   269,   269,   270,   271,   271,   272,   273,   274,   274,
     275,   275,   276,   277,   278,   279,   279,   280,   280,   281,
     282,   282,   283,   283,   284,   284,   285,   286,   286,   286,
     287,   287,   288,   288,   288,   288,   289,   290,   291,   291,
     292,   292,   293,   293,   294,   296,   295,   297,   297,   298,
     298,   299,   300,   300,   301,   302,   302,   302,   302,   302,
     302,   303,   303,   304,   305,   305,   306,   307,   308,   309,
     309,   310,   310,   311,   312,   313,   313,   314,   314,   315,
     316,   317,   317,   317,   317,   317,   317,   317,   317,   317,
     317,   317,   317,   317,   317,   317,   317,   317,   318,   318,
     318,   319,   319,   320,   320,   321,   321,   321,   323,   322,
     324,   324,   324,   325,   326,   326,   326,   326,   327,   327,
     328,   328,   329,   330,   331,   331,   331,   331,   331,   332,
     333,   334,   334,   335,   336,   336,   336,   336,   337,   338,
     338,   339,   339,   340,   340,   341,   341,   341,   341,   341,
     342,   342,   343,   343,   344,   344,   344,   345,   345,   346,
     346,   347,   348,   348,   349,   350,   350,   351,   352,   352,
     353,   353,   353,   354,   354,   354,   355,   355,   356,   356,
     356,   356,   356,   357,   357,   357,   357,   357,   357,   358,
     358,   358,   358,   358,   358,   359,   359,   359,   360,   360,
     361,   361,   361,   361,   362,   362,   362,   362,   362,   362,
     362,   363,   363,   364,   365,   365,   365,   365,   366,   367,
     367,   367,   368,   368,   368,   368,   369,   370,   370,   371,
     372,   372,   373,   373,   373,   373,   373,   373,   373,   373,
     373,   373,   373,   373,   373,   374,   375,   375,   376,   376,
     377,   377,   378,   378,   379,   380,   381,   382,   382,   382,
     383,   383,   384,   385,   386,   386,   387,   387,   388,   389,
     389,   390,   391,   391,   392,   392,   392,   392,   393,   393,
     394,   394,   395,   396,   396,   397,   397,   398,   399,   399,
     400,   401,   402,   402,   403,   403,   404,   405,   405,   406,
     408,   407,   409,   407,   410,   411,   411,   412,   412,   413,
     413,   414,   415,   416,   416,   417,   418,   419,   419,   420,
     421,   422,   422,   423,   423,   423,   423,   423,   423,   423,
     425,   424,   426,   426,   427,   428,   428,   429,   429,   430,
     430,   431,   431,   432,   434,   433,   433,   436,   435,   437,
     435,   438,   438,   439,   440,   441,   441,   442,   442,   442,
     442,   442,   442,   442,   442,   442,   442,   442,   442,   442,
     443,   443,   444,   444,   445,   445,   446,   446,   447,   447,
     447,   447,   448,   448,   449,   449,   450,   450,   451,   451,
     452,   453,   453,   454,   455,   455,   455,   455,   456,   456,
     457,   458,   458,   459,   460,   461,   461,   462,   463,   463,
     464,   465,   466,   467,   468,   469,   469
};

/* YYR2[RULE-NUM] -- Number of symbols on the right-hand side of rule RULE-NUM.  */
static const yytype_int8 yyr2[] =
{
       0,     2,     2,     0,     2,     2,     1,     1,     1,     1,
       1,     1,     1,     3,     2,     0,     3,     1,     0,     2,
       1,     1,     1,     1,     0,    12,     0,     1,     0,     1,
       0,     1,     5,     5,     2,     0,     3,     7,     0,     1,
       0,     1,     1,     1,     1,     1,     0,     1,     0,     2,
       2,     0,     3,     6,     0,     1,     0,     1,     1,     0,
       2,     1,     1,     1,     1,     1,     1,     1,     1,     1,
       1,     1,     1,     1,     1,     1,     0,     2,     1,     0,
       2,     1,     1,     1,     0,     0,    14,     0,     1,     1,
       0,     2,     1,     1,     1,     1,     1,     1,     1,     1,
       1,     1,     1,     1,     1,     1,     1,     1,     1,     1,
       0,    12,     0,     1,     1,     0,     2,     1,     1,     1,
       7,     0,     2,     0,     2,     2,     0,     3,     3,     2,
       1,     1,     1,     0,    10,     0,     2,     0,     1,     0,
       9,     0,     1,     1,     0,     2,     1,     1,     1,     1,
       1,     1,     1,     1,     1,     1,     1,     1,     1,     1,
       1,     0,    10,     0,     2,     1,     0,     2,     1,     1,
       1,     1,     1,     1,     1,     1,     1,     1,     1,     2,
       3,     6,     0,     1,     1,     1,     1,     1,     0,     4,
       0,     3,     8,     0,     1,     1,     1,     0,     1,     1,
       1,     0,     4,     0,     3,     8,     0,     1,     1,     0,
       1,     0,     2,     1,     1,     1,     1,     1,     1,     1,
       1,     1,     1,     1,     1,     1,     9,     0,     1,     1,
       0,     1,     2,     1,     3,     1,     1,     4,     0,     3,
       1,     1,     1,     6,     0,     2,     2,     4,     2,     0,
       1,     1,     1,     7,     0,     3,     3,     4,     4,     0,
       3,     3,     2,     1,     5,     0,     2,     4,     2,     0,
       3,     1,     2,     3,     3,     1,     1,     5,     5,     6,
       5,     6,     5,     5,     1,     5,     3,     2,     0,     1,
       1,     1,     3,     1,     1,     1,     6,     7,     0,     1,
       1,     1,     6,     7,     6,     0,     3,     0,     2,     2,
       0,     3,     3,     1,     1,     1,     6,     1,     1,     1,
       0,     2,     1,     1,     2,     2,     1,     4,     0,     2,
       0,     3,     0,     2,     5,     0,    10,     0,     1,     0,
       5,     2,     0,     3,     6,     0,     1,     1,     1,     1,
       1,     0,     5,     2,     0,     3,     6,     7,     2,     0,
       3,     1,     2,     8,     2,     0,     3,     1,     1,     7,
       3,     1,     1,     1,     1,     1,     1,     1,     1,     1,
       1,     1,     1,     1,     1,     1,     1,     1,     2,     1,
       1,     0,     3,     1,     2,     1,     1,     1,     0,     7,
       1,     1,     1,     4,     3,     2,     2,     1,     0,     3,
       0,     3,     5,     3,     1,     1,     1,     1,     1,     1,
       1,     0,     1,     3,     1,     1,     1,     1,     2,     4,
       5,     0,     1,     1,     1,     1,     1,     1,     1,     1,
       3,     3,     3,     3,     1,     3,     3,     3,     3,     3,
       3,     2,     0,     2,     2,     0,     2,     1,     1,     3,
       1,     2,     3,     2,     2,     2,     0,     2,     1,     1,
       1,     1,     1,     1,     1,     1,     1,     1,     1,     1,
       1,     1,     1,     1,     1,     1,     1,     1,     1,     1,
       1,     1,     1,     1,     1,     1,     1,     1,     1,     1,
       1,     1,     2,     4,     1,     4,     3,     2,     2,     0,
       3,     3,     1,     3,     2,     1,     3,     2,     2,     1,
       0,     2,     1,     1,     1,     1,     1,     1,     1,     1,
       1,     1,     1,     1,     1,     6,     0,     1,     0,     1,
       0,     1,     0,     1,     2,     2,     2,     2,     1,     1,
       0,     3,     2,     5,     0,     2,     0,     2,     5,     2,
       1,     5,     1,     1,     0,     1,     1,     3,     2,     1,
       0,     3,     2,     0,     2,     2,     1,     4,     2,     1,
       2,    11,     0,     5,     0,     2,    10,     0,     2,     4,
       0,     3,     0,     2,     7,     0,     1,     2,     2,     0,
       1,     3,     5,     0,     2,     5,     4,     0,     1,     3,
       1,     0,     2,     1,     1,     1,     1,     1,     1,     1,
       0,    14,     0,     1,     3,     0,     2,     0,     2,     0,
       2,     0,     2,     1,     0,     3,     1,     0,    13,     0,
      11,     0,     1,     3,     1,     0,     2,     1,     1,     1,
       1,     1,     1,     1,     1,     1,     1,     1,     1,     1,
       2,     1,     2,     1,     2,     1,     2,     1,     2,     1,
       2,     1,     8,     7,     0,     5,    12,    11,     0,     5,
       2,     0,     1,     5,     1,     2,     2,     3,     0,     1,
       5,     0,     1,     5,     9,     0,     2,     1,     2,     2,
       3,     1,     2,     1,     4,     0,     3
};


enum { YYENOMEM = -2 };

#define yyerrok         (yyerrstatus = 0)
#define yyclearin       (yychar = YYEMPTY)

#define YYACCEPT        goto yyacceptlab
#define YYABORT         goto yyabortlab
#define YYERROR         goto yyerrorlab
#define YYNOMEM         goto yyexhaustedlab


#define YYRECOVERING()  (!!yyerrstatus)

#define YYBACKUP(Token, Value)                                    \
  do                                                              \
    if (yychar == YYEMPTY)                                        \
      {                                                           \
        yychar = (Token);                                         \
        yylval = (Value);                                         \
        YYPOPSTACK (yylen);                                       \
        yystate = *yyssp;                                         \
        goto yybackup;                                            \
      }                                                           \
    else                                                          \
      {                                                           \
        yyerror (error, YY_("syntax error: cannot back up")); \
        YYERROR;                                                  \
      }                                                           \
  while (0)

/* Backward compatibility with an undocumented macro.
   Use YYerror or YYUNDEF. */
#define YYERRCODE YYUNDEF


/* Enable debugging if requested.  */
#if YYDEBUG

# ifndef YYFPRINTF
#  include <stdio.h> /* INFRINGES ON USER NAME SPACE */
#  define YYFPRINTF fprintf
# endif

# define YYDPRINTF(Args)                        \
do {                                            \
  if (yydebug)                                  \
    YYFPRINTF Args;                             \
} while (0)




# define YY_SYMBOL_PRINT(Title, Kind, Value, Location)                    \
do {                                                                      \
  if (yydebug)                                                            \
    {                                                                     \
      YYFPRINTF (stderr, "%s ", Title);                                   \
      yy_symbol_print (stderr,                                            \
                  Kind, Value, error); \
      YYFPRINTF (stderr, "\n");                                           \
    }                                                                     \
} while (0)


/*-----------------------------------.
| Print this symbol's value on YYO.  |
`-----------------------------------*/

static void
yy_symbol_value_print (FILE *yyo,
                       yysymbol_kind_t yykind, YYSTYPE const * const yyvaluep, parse_error_t *error)
{
  FILE *yyoutput = yyo;
  YY_USE (yyoutput);
  YY_USE (error);
  if (!yyvaluep)
    return;
  YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN
  YY_USE (yykind);
  YY_IGNORE_MAYBE_UNINITIALIZED_END
}


/*---------------------------.
| Print this symbol on YYO.  |
`---------------------------*/

static void
yy_symbol_print (FILE *yyo,
                 yysymbol_kind_t yykind, YYSTYPE const * const yyvaluep, parse_error_t *error)
{
  YYFPRINTF (yyo, "%s %s (",
             yykind < YYNTOKENS ? "token" : "nterm", yysymbol_name (yykind));

  yy_symbol_value_print (yyo, yykind, yyvaluep, error);
  YYFPRINTF (yyo, ")");
}

/*------------------------------------------------------------------.
| yy_stack_print -- Print the state stack from its BOTTOM up to its |
| TOP (included).                                                   |
`------------------------------------------------------------------*/

static void
yy_stack_print (yy_state_t *yybottom, yy_state_t *yytop)
{
  YYFPRINTF (stderr, "Stack now");
  for (; yybottom <= yytop; yybottom++)
    {
      int yybot = *yybottom;
      YYFPRINTF (stderr, " %d", yybot);
    }
  YYFPRINTF (stderr, "\n");
}

# define YY_STACK_PRINT(Bottom, Top)                            \
do {                                                            \
  if (yydebug)                                                  \
    yy_stack_print ((Bottom), (Top));                           \
} while (0)


/*------------------------------------------------.
| Report that the YYRULE is going to be reduced.  |
`------------------------------------------------*/

static void
yy_reduce_print (yy_state_t *yyssp, YYSTYPE *yyvsp,
                 int yyrule, parse_error_t *error)
{
  int yylno = yyrline[yyrule];
  int yynrhs = yyr2[yyrule];
  int yyi;
  YYFPRINTF (stderr, "Reducing stack by rule %d (line %d):\n",
             yyrule - 1, yylno);
  /* The symbols being reduced.  */
  for (yyi = 0; yyi < yynrhs; yyi++)
    {
      YYFPRINTF (stderr, "   $%d = ", yyi + 1);
      yy_symbol_print (stderr,
                       YY_ACCESSING_SYMBOL (+yyssp[yyi + 1 - yynrhs]),
                       &yyvsp[(yyi + 1) - (yynrhs)], error);
      YYFPRINTF (stderr, "\n");
    }
}

# define YY_REDUCE_PRINT(Rule)          \
do {                                    \
  if (yydebug)                          \
    yy_reduce_print (yyssp, yyvsp, Rule, error); \
} while (0)

/* Nonzero means print parse trace.  It is left uninitialized so that
   multiple parsers can coexist.  */
int yydebug;
#else /* !YYDEBUG */
# define YYDPRINTF(Args) ((void) 0)
# define YY_SYMBOL_PRINT(Title, Kind, Value, Location)
# define YY_STACK_PRINT(Bottom, Top)
# define YY_REDUCE_PRINT(Rule)
#endif /* !YYDEBUG */


/* YYINITDEPTH -- initial size of the parser's stacks.  */
#ifndef YYINITDEPTH
# define YYINITDEPTH 200
#endif

/* YYMAXDEPTH -- maximum size the stacks can grow to (effective only
   if the built-in stack extension method is used).

   Do not make this value too large; the results are undefined if
   YYSTACK_ALLOC_MAXIMUM < YYSTACK_BYTES (YYMAXDEPTH)
   evaluated with infinite-precision integer arithmetic.  */

#ifndef YYMAXDEPTH
# define YYMAXDEPTH 10000
#endif






/*-----------------------------------------------.
| Release the memory associated to this symbol.  |
`-----------------------------------------------*/

static void
yydestruct (const char *yymsg,
            yysymbol_kind_t yykind, YYSTYPE *yyvaluep, parse_error_t *error)
{
  YY_USE (yyvaluep);
  YY_USE (error);
  if (!yymsg)
    yymsg = "Deleting";
  YY_SYMBOL_PRINT (yymsg, yykind, yyvaluep, yylocationp);

  YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN
  switch (yykind)
    {
    case YYSYMBOL_IDENTIFIER: /* IDENTIFIER  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 2433 "grammar.tab.cpp"
        break;

    case YYSYMBOL_DECIMAL_INTEGER: /* DECIMAL_INTEGER  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 2439 "grammar.tab.cpp"
        break;

    case YYSYMBOL_DECIMAL_REAL: /* DECIMAL_REAL  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 2445 "grammar.tab.cpp"
        break;

    case YYSYMBOL_CHARACTER_LITERAL: /* CHARACTER_LITERAL  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 2451 "grammar.tab.cpp"
        break;

    case YYSYMBOL_STRING_LITERAL: /* STRING_LITERAL  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 2457 "grammar.tab.cpp"
        break;

    case YYSYMBOL_BIT_STRING_B: /* BIT_STRING_B  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 2463 "grammar.tab.cpp"
        break;

    case YYSYMBOL_BIT_STRING_O: /* BIT_STRING_O  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 2469 "grammar.tab.cpp"
        break;

    case YYSYMBOL_BIT_STRING_X: /* BIT_STRING_X  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 2475 "grammar.tab.cpp"
        break;

    case YYSYMBOL_OPERATOR_SYMBOL: /* OPERATOR_SYMBOL  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 2481 "grammar.tab.cpp"
        break;

    case YYSYMBOL_library_clause_decl: /* library_clause_decl  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2487 "grammar.tab.cpp"
        break;

    case YYSYMBOL_logical_name_list: /* logical_name_list  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2493 "grammar.tab.cpp"
        break;

    case YYSYMBOL_logical_name_tail: /* logical_name_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2499 "grammar.tab.cpp"
        break;

    case YYSYMBOL_context_item: /* context_item  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2505 "grammar.tab.cpp"
        break;

    case YYSYMBOL_abstract_literal: /* abstract_literal  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2511 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_port_clause: /* opt_port_clause  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2517 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_generic_clause: /* opt_generic_clause  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2523 "grammar.tab.cpp"
        break;

    case YYSYMBOL_port_clause: /* port_clause  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2529 "grammar.tab.cpp"
        break;

    case YYSYMBOL_generic_clause: /* generic_clause  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2535 "grammar.tab.cpp"
        break;

    case YYSYMBOL_port_list: /* port_list  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2541 "grammar.tab.cpp"
        break;

    case YYSYMBOL_port_tail: /* port_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2547 "grammar.tab.cpp"
        break;

    case YYSYMBOL_port_declaration: /* port_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2553 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_default_value: /* opt_default_value  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2559 "grammar.tab.cpp"
        break;

    case YYSYMBOL_generic_list: /* generic_list  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2565 "grammar.tab.cpp"
        break;

    case YYSYMBOL_generic_tail: /* generic_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2571 "grammar.tab.cpp"
        break;

    case YYSYMBOL_generic_declaration: /* generic_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2577 "grammar.tab.cpp"
        break;

    case YYSYMBOL_entity_declarative_part: /* entity_declarative_part  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2583 "grammar.tab.cpp"
        break;

    case YYSYMBOL_entity_declarative_items: /* entity_declarative_items  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2589 "grammar.tab.cpp"
        break;

    case YYSYMBOL_entity_declarative_item: /* entity_declarative_item  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2595 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_entity_statement_part: /* opt_entity_statement_part  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2601 "grammar.tab.cpp"
        break;

    case YYSYMBOL_entity_statement_part: /* entity_statement_part  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2607 "grammar.tab.cpp"
        break;

    case YYSYMBOL_entity_statements: /* entity_statements  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2613 "grammar.tab.cpp"
        break;

    case YYSYMBOL_entity_statement: /* entity_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2619 "grammar.tab.cpp"
        break;

    case YYSYMBOL_architecture_declarative_part: /* architecture_declarative_part  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2625 "grammar.tab.cpp"
        break;

    case YYSYMBOL_block_declarative_items: /* block_declarative_items  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2631 "grammar.tab.cpp"
        break;

    case YYSYMBOL_block_declarative_item: /* block_declarative_item  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2637 "grammar.tab.cpp"
        break;

    case YYSYMBOL_architecture_statement_part: /* architecture_statement_part  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2643 "grammar.tab.cpp"
        break;

    case YYSYMBOL_configuration_declarative_part: /* configuration_declarative_part  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2649 "grammar.tab.cpp"
        break;

    case YYSYMBOL_configuration_declarative_items: /* configuration_declarative_items  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2655 "grammar.tab.cpp"
        break;

    case YYSYMBOL_configuration_declarative_item: /* configuration_declarative_item  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2661 "grammar.tab.cpp"
        break;

    case YYSYMBOL_block_configuration: /* block_configuration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2667 "grammar.tab.cpp"
        break;

    case YYSYMBOL_block_configuration_uses: /* block_configuration_uses  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2673 "grammar.tab.cpp"
        break;

    case YYSYMBOL_configuration_items: /* configuration_items  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2679 "grammar.tab.cpp"
        break;

    case YYSYMBOL_block_specification: /* block_specification  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2685 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_block_index: /* opt_block_index  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2691 "grammar.tab.cpp"
        break;

    case YYSYMBOL_block_index: /* block_index  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2697 "grammar.tab.cpp"
        break;

    case YYSYMBOL_configuration_item: /* configuration_item  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2703 "grammar.tab.cpp"
        break;

    case YYSYMBOL_component_configuration: /* component_configuration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2709 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_binding: /* opt_binding  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2715 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_block_configuration: /* opt_block_configuration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2721 "grammar.tab.cpp"
        break;

    case YYSYMBOL_package_declarative_part: /* package_declarative_part  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2727 "grammar.tab.cpp"
        break;

    case YYSYMBOL_package_declarative_items: /* package_declarative_items  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2733 "grammar.tab.cpp"
        break;

    case YYSYMBOL_package_declarative_item: /* package_declarative_item  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2739 "grammar.tab.cpp"
        break;

    case YYSYMBOL_package_body_declarative_part: /* package_body_declarative_part  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2745 "grammar.tab.cpp"
        break;

    case YYSYMBOL_package_body_declarative_items: /* package_body_declarative_items  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2751 "grammar.tab.cpp"
        break;

    case YYSYMBOL_package_body_declarative_item: /* package_body_declarative_item  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2757 "grammar.tab.cpp"
        break;

    case YYSYMBOL_subprogram_declaration: /* subprogram_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2763 "grammar.tab.cpp"
        break;

    case YYSYMBOL_subprogram_specification: /* subprogram_specification  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2769 "grammar.tab.cpp"
        break;

    case YYSYMBOL_designator: /* designator  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 2775 "grammar.tab.cpp"
        break;

    case YYSYMBOL_operator_symbol: /* operator_symbol  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 2781 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_procedure_parameters: /* opt_procedure_parameters  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2787 "grammar.tab.cpp"
        break;

    case YYSYMBOL_procedure_parameter_tail: /* procedure_parameter_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2793 "grammar.tab.cpp"
        break;

    case YYSYMBOL_procedure_parameter: /* procedure_parameter  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2799 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_function_parameters: /* opt_function_parameters  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2805 "grammar.tab.cpp"
        break;

    case YYSYMBOL_function_parameter_tail: /* function_parameter_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2811 "grammar.tab.cpp"
        break;

    case YYSYMBOL_function_parameter: /* function_parameter  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2817 "grammar.tab.cpp"
        break;

    case YYSYMBOL_subprogram_declarative_items: /* subprogram_declarative_items  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2823 "grammar.tab.cpp"
        break;

    case YYSYMBOL_subprogram_declarative_item: /* subprogram_declarative_item  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2829 "grammar.tab.cpp"
        break;

    case YYSYMBOL_subprogram_body: /* subprogram_body  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2835 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_designator: /* opt_designator  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 2841 "grammar.tab.cpp"
        break;

    case YYSYMBOL_range_constraint: /* range_constraint  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2847 "grammar.tab.cpp"
        break;

    case YYSYMBOL_range: /* range  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2853 "grammar.tab.cpp"
        break;

    case YYSYMBOL_enumeration_type_definition: /* enumeration_type_definition  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2859 "grammar.tab.cpp"
        break;

    case YYSYMBOL_enumeration_literal_tail: /* enumeration_literal_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2865 "grammar.tab.cpp"
        break;

    case YYSYMBOL_enumeration_literal: /* enumeration_literal  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2871 "grammar.tab.cpp"
        break;

    case YYSYMBOL_integer_type_definition: /* integer_type_definition  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2877 "grammar.tab.cpp"
        break;

    case YYSYMBOL_physical_type_definition: /* physical_type_definition  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2883 "grammar.tab.cpp"
        break;

    case YYSYMBOL_secondary_unit_declarations: /* secondary_unit_declarations  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2889 "grammar.tab.cpp"
        break;

    case YYSYMBOL_primary_unit_declaration: /* primary_unit_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2895 "grammar.tab.cpp"
        break;

    case YYSYMBOL_secondary_unit_declaration: /* secondary_unit_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2901 "grammar.tab.cpp"
        break;

    case YYSYMBOL_physical_unit_value: /* physical_unit_value  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2907 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_abstract_literal: /* opt_abstract_literal  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2913 "grammar.tab.cpp"
        break;

    case YYSYMBOL_array_type_definition: /* array_type_definition  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2919 "grammar.tab.cpp"
        break;

    case YYSYMBOL_unconstrained_array_definition: /* unconstrained_array_definition  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2925 "grammar.tab.cpp"
        break;

    case YYSYMBOL_index_subtype_tail: /* index_subtype_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2931 "grammar.tab.cpp"
        break;

    case YYSYMBOL_index_subtype_definition: /* index_subtype_definition  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2937 "grammar.tab.cpp"
        break;

    case YYSYMBOL_constrained_array_definition: /* constrained_array_definition  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2943 "grammar.tab.cpp"
        break;

    case YYSYMBOL_index_constraint_list: /* index_constraint_list  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2949 "grammar.tab.cpp"
        break;

    case YYSYMBOL_discrete_range_tail: /* discrete_range_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2955 "grammar.tab.cpp"
        break;

    case YYSYMBOL_discrete_range: /* discrete_range  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2961 "grammar.tab.cpp"
        break;

    case YYSYMBOL_record_type_definition: /* record_type_definition  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2967 "grammar.tab.cpp"
        break;

    case YYSYMBOL_element_declarations: /* element_declarations  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2973 "grammar.tab.cpp"
        break;

    case YYSYMBOL_element_declaration: /* element_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2979 "grammar.tab.cpp"
        break;

    case YYSYMBOL_identifier_list: /* identifier_list  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2985 "grammar.tab.cpp"
        break;

    case YYSYMBOL_identifier_list_tail: /* identifier_list_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2991 "grammar.tab.cpp"
        break;

    case YYSYMBOL_element_subtype_definition: /* element_subtype_definition  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 2997 "grammar.tab.cpp"
        break;

    case YYSYMBOL_access_type_definition: /* access_type_definition  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3003 "grammar.tab.cpp"
        break;

    case YYSYMBOL_incomplete_type_declaration: /* incomplete_type_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3009 "grammar.tab.cpp"
        break;

    case YYSYMBOL_file_type_definition: /* file_type_definition  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3015 "grammar.tab.cpp"
        break;

    case YYSYMBOL_type_declaration: /* type_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3021 "grammar.tab.cpp"
        break;

    case YYSYMBOL_full_type_declaration: /* full_type_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3027 "grammar.tab.cpp"
        break;

    case YYSYMBOL_identifier: /* identifier  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 3033 "grammar.tab.cpp"
        break;

    case YYSYMBOL_subtype_decl: /* subtype_decl  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3039 "grammar.tab.cpp"
        break;

    case YYSYMBOL_subtype_ind: /* subtype_ind  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3045 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_constraint: /* opt_constraint  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3051 "grammar.tab.cpp"
        break;

    case YYSYMBOL_resolution_function_name: /* resolution_function_name  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3057 "grammar.tab.cpp"
        break;

    case YYSYMBOL_dotted_name: /* dotted_name  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3063 "grammar.tab.cpp"
        break;

    case YYSYMBOL_type_mark: /* type_mark  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3069 "grammar.tab.cpp"
        break;

    case YYSYMBOL_constraint: /* constraint  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3075 "grammar.tab.cpp"
        break;

    case YYSYMBOL_constant_declaration: /* constant_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3081 "grammar.tab.cpp"
        break;

    case YYSYMBOL_signal_declaration: /* signal_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3087 "grammar.tab.cpp"
        break;

    case YYSYMBOL_variable_declaration: /* variable_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3093 "grammar.tab.cpp"
        break;

    case YYSYMBOL_shared_variable_declaration: /* shared_variable_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3099 "grammar.tab.cpp"
        break;

    case YYSYMBOL_file_declaration: /* file_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3105 "grammar.tab.cpp"
        break;

    case YYSYMBOL_association_list: /* association_list  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3111 "grammar.tab.cpp"
        break;

    case YYSYMBOL_association_tail: /* association_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3117 "grammar.tab.cpp"
        break;

    case YYSYMBOL_association_element: /* association_element  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3123 "grammar.tab.cpp"
        break;

    case YYSYMBOL_actual_part: /* actual_part  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3129 "grammar.tab.cpp"
        break;

    case YYSYMBOL_alias_declaration: /* alias_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3135 "grammar.tab.cpp"
        break;

    case YYSYMBOL_alias_designator: /* alias_designator  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 3141 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_alias_subtype: /* opt_alias_subtype  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3147 "grammar.tab.cpp"
        break;

    case YYSYMBOL_alias_name: /* alias_name  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3153 "grammar.tab.cpp"
        break;

    case YYSYMBOL_character_literal: /* character_literal  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3159 "grammar.tab.cpp"
        break;

    case YYSYMBOL_signature: /* signature  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3165 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_signature_types: /* opt_signature_types  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3171 "grammar.tab.cpp"
        break;

    case YYSYMBOL_signature_type_tail: /* signature_type_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3177 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_signature_return: /* opt_signature_return  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3183 "grammar.tab.cpp"
        break;

    case YYSYMBOL_attribute_declaration: /* attribute_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3189 "grammar.tab.cpp"
        break;

    case YYSYMBOL_component_declaration: /* component_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3195 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_component_port_clause: /* opt_component_port_clause  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3201 "grammar.tab.cpp"
        break;

    case YYSYMBOL_component_port_list: /* component_port_list  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3207 "grammar.tab.cpp"
        break;

    case YYSYMBOL_component_port_tail: /* component_port_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3213 "grammar.tab.cpp"
        break;

    case YYSYMBOL_component_port: /* component_port  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3219 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_component_generic_clause: /* opt_component_generic_clause  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3225 "grammar.tab.cpp"
        break;

    case YYSYMBOL_component_generic_list: /* component_generic_list  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3231 "grammar.tab.cpp"
        break;

    case YYSYMBOL_component_generic_tail: /* component_generic_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3237 "grammar.tab.cpp"
        break;

    case YYSYMBOL_component_generic: /* component_generic  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3243 "grammar.tab.cpp"
        break;

    case YYSYMBOL_group_template_declaration: /* group_template_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3249 "grammar.tab.cpp"
        break;

    case YYSYMBOL_entity_class_entry_list: /* entity_class_entry_list  */
#line 117 "grammar.y"
            {
    while (group_entry_t *e = ((*yyvaluep).entry)) {
        ((*yyvaluep).entry) = e->next;
        std::free(e);
    }
}
#line 3260 "grammar.tab.cpp"
        break;

    case YYSYMBOL_entity_class_entry_tail: /* entity_class_entry_tail  */
#line 117 "grammar.y"
            {
    while (group_entry_t *e = ((*yyvaluep).entry)) {
        ((*yyvaluep).entry) = e->next;
        std::free(e);
    }
}
#line 3271 "grammar.tab.cpp"
        break;

    case YYSYMBOL_entity_class_entry: /* entity_class_entry  */
#line 117 "grammar.y"
            {
    while (group_entry_t *e = ((*yyvaluep).entry)) {
        ((*yyvaluep).entry) = e->next;
        std::free(e);
    }
}
#line 3282 "grammar.tab.cpp"
        break;

    case YYSYMBOL_group_declaration: /* group_declaration  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3288 "grammar.tab.cpp"
        break;

    case YYSYMBOL_group_constituent_list: /* group_constituent_list  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3294 "grammar.tab.cpp"
        break;

    case YYSYMBOL_group_constituent_tail: /* group_constituent_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3300 "grammar.tab.cpp"
        break;

    case YYSYMBOL_group_constituent: /* group_constituent  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3306 "grammar.tab.cpp"
        break;

    case YYSYMBOL_attribute_spec: /* attribute_spec  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3312 "grammar.tab.cpp"
        break;

    case YYSYMBOL_entity_specification: /* entity_specification  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3318 "grammar.tab.cpp"
        break;

    case YYSYMBOL_entity_designator_list: /* entity_designator_list  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3324 "grammar.tab.cpp"
        break;

    case YYSYMBOL_entity_designator_tail: /* entity_designator_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3330 "grammar.tab.cpp"
        break;

    case YYSYMBOL_entity_designator: /* entity_designator  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3336 "grammar.tab.cpp"
        break;

    case YYSYMBOL_entity_tag: /* entity_tag  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3342 "grammar.tab.cpp"
        break;

    case YYSYMBOL_configuration_specification: /* configuration_specification  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3348 "grammar.tab.cpp"
        break;

    case YYSYMBOL_instantiation_list: /* instantiation_list  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3354 "grammar.tab.cpp"
        break;

    case YYSYMBOL_binding_indication: /* binding_indication  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3360 "grammar.tab.cpp"
        break;

    case YYSYMBOL_binding_entity_aspect: /* binding_entity_aspect  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3366 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_architecture_name: /* opt_architecture_name  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 3372 "grammar.tab.cpp"
        break;

    case YYSYMBOL_element_association_tail: /* element_association_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3378 "grammar.tab.cpp"
        break;

    case YYSYMBOL_disconnection_specification: /* disconnection_specification  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3384 "grammar.tab.cpp"
        break;

    case YYSYMBOL_guarded_signal_specification: /* guarded_signal_specification  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3390 "grammar.tab.cpp"
        break;

    case YYSYMBOL_name: /* name  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3396 "grammar.tab.cpp"
        break;

    case YYSYMBOL_prefix: /* prefix  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3402 "grammar.tab.cpp"
        break;

    case YYSYMBOL_simple_name: /* simple_name  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 3408 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_simple_name: /* opt_simple_name  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 3414 "grammar.tab.cpp"
        break;

    case YYSYMBOL_selected_name_ref: /* selected_name_ref  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3420 "grammar.tab.cpp"
        break;

    case YYSYMBOL_suffix: /* suffix  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3426 "grammar.tab.cpp"
        break;

    case YYSYMBOL_name_with_list: /* name_with_list  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3432 "grammar.tab.cpp"
        break;

    case YYSYMBOL_attribute_reference: /* attribute_reference  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3438 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_attribute_argument: /* opt_attribute_argument  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3444 "grammar.tab.cpp"
        break;

    case YYSYMBOL_attribute_designator: /* attribute_designator  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 3450 "grammar.tab.cpp"
        break;

    case YYSYMBOL_expression: /* expression  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3456 "grammar.tab.cpp"
        break;

    case YYSYMBOL_and_expression: /* and_expression  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3462 "grammar.tab.cpp"
        break;

    case YYSYMBOL_or_expression: /* or_expression  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3468 "grammar.tab.cpp"
        break;

    case YYSYMBOL_relation_or_nand_nor: /* relation_or_nand_nor  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3474 "grammar.tab.cpp"
        break;

    case YYSYMBOL_xor_expression: /* xor_expression  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3480 "grammar.tab.cpp"
        break;

    case YYSYMBOL_xnor_expression: /* xnor_expression  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3486 "grammar.tab.cpp"
        break;

    case YYSYMBOL_relation: /* relation  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3492 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_relational_tail: /* opt_relational_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3498 "grammar.tab.cpp"
        break;

    case YYSYMBOL_shift_expression: /* shift_expression  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3504 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_shift_tail: /* opt_shift_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3510 "grammar.tab.cpp"
        break;

    case YYSYMBOL_simple_expression: /* simple_expression  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3516 "grammar.tab.cpp"
        break;

    case YYSYMBOL_adding_terms: /* adding_terms  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3522 "grammar.tab.cpp"
        break;

    case YYSYMBOL_signed_adding_terms: /* signed_adding_terms  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3528 "grammar.tab.cpp"
        break;

    case YYSYMBOL_factor_term: /* factor_term  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3534 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_exponent: /* opt_exponent  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3540 "grammar.tab.cpp"
        break;

    case YYSYMBOL_primary: /* primary  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3546 "grammar.tab.cpp"
        break;

    case YYSYMBOL_literal: /* literal  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3552 "grammar.tab.cpp"
        break;

    case YYSYMBOL_numeric_literal: /* numeric_literal  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3558 "grammar.tab.cpp"
        break;

    case YYSYMBOL_aggregate: /* aggregate  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3564 "grammar.tab.cpp"
        break;

    case YYSYMBOL_element_association: /* element_association  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3570 "grammar.tab.cpp"
        break;

    case YYSYMBOL_choices: /* choices  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3576 "grammar.tab.cpp"
        break;

    case YYSYMBOL_choice_tail: /* choice_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3582 "grammar.tab.cpp"
        break;

    case YYSYMBOL_choice: /* choice  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3588 "grammar.tab.cpp"
        break;

    case YYSYMBOL_qualified_expression: /* qualified_expression  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3594 "grammar.tab.cpp"
        break;

    case YYSYMBOL_allocator: /* allocator  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3600 "grammar.tab.cpp"
        break;

    case YYSYMBOL_sequence_of_statements: /* sequence_of_statements  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3606 "grammar.tab.cpp"
        break;

    case YYSYMBOL_sequential_statements: /* sequential_statements  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3612 "grammar.tab.cpp"
        break;

    case YYSYMBOL_sequential_statement: /* sequential_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3618 "grammar.tab.cpp"
        break;

    case YYSYMBOL_wait_statement: /* wait_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3624 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_label: /* opt_label  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 3630 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_sensitivity_clause: /* opt_sensitivity_clause  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3636 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_condition_clause: /* opt_condition_clause  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3642 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_timeout_clause: /* opt_timeout_clause  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3648 "grammar.tab.cpp"
        break;

    case YYSYMBOL_sensitivity_clause: /* sensitivity_clause  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3654 "grammar.tab.cpp"
        break;

    case YYSYMBOL_condition_clause: /* condition_clause  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3660 "grammar.tab.cpp"
        break;

    case YYSYMBOL_timeout_clause: /* timeout_clause  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3666 "grammar.tab.cpp"
        break;

    case YYSYMBOL_sensitivity_list: /* sensitivity_list  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3672 "grammar.tab.cpp"
        break;

    case YYSYMBOL_sensitivity_tail: /* sensitivity_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3678 "grammar.tab.cpp"
        break;

    case YYSYMBOL_assertion_statement: /* assertion_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3684 "grammar.tab.cpp"
        break;

    case YYSYMBOL_assertion_clause: /* assertion_clause  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3690 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_report: /* opt_report  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3696 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_severity: /* opt_severity  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3702 "grammar.tab.cpp"
        break;

    case YYSYMBOL_report_statement: /* report_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3708 "grammar.tab.cpp"
        break;

    case YYSYMBOL_signal_assignment_statement: /* signal_assignment_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3714 "grammar.tab.cpp"
        break;

    case YYSYMBOL_signal_assignment: /* signal_assignment  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3720 "grammar.tab.cpp"
        break;

    case YYSYMBOL_target: /* target  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3726 "grammar.tab.cpp"
        break;

    case YYSYMBOL_waveform: /* waveform  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3732 "grammar.tab.cpp"
        break;

    case YYSYMBOL_waveform_tail: /* waveform_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3738 "grammar.tab.cpp"
        break;

    case YYSYMBOL_waveform_element: /* waveform_element  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3744 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_after: /* opt_after  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3750 "grammar.tab.cpp"
        break;

    case YYSYMBOL_variable_assignment_statement: /* variable_assignment_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3756 "grammar.tab.cpp"
        break;

    case YYSYMBOL_variable_assignment: /* variable_assignment  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3762 "grammar.tab.cpp"
        break;

    case YYSYMBOL_procedure_call_stmt: /* procedure_call_stmt  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3768 "grammar.tab.cpp"
        break;

    case YYSYMBOL_procedure_call: /* procedure_call  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3774 "grammar.tab.cpp"
        break;

    case YYSYMBOL_if_statement: /* if_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3780 "grammar.tab.cpp"
        break;

    case YYSYMBOL_elsif_parts: /* elsif_parts  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3786 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_else_part: /* opt_else_part  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3792 "grammar.tab.cpp"
        break;

    case YYSYMBOL_case_statement: /* case_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3798 "grammar.tab.cpp"
        break;

    case YYSYMBOL_case_alternatives: /* case_alternatives  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3804 "grammar.tab.cpp"
        break;

    case YYSYMBOL_case_alternative: /* case_alternative  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3810 "grammar.tab.cpp"
        break;

    case YYSYMBOL_loop_statement: /* loop_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3816 "grammar.tab.cpp"
        break;

    case YYSYMBOL_loop_body: /* loop_body  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3822 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_iteration_scheme: /* opt_iteration_scheme  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3828 "grammar.tab.cpp"
        break;

    case YYSYMBOL_iteration_scheme: /* iteration_scheme  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3834 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_end_label: /* opt_end_label  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 3840 "grammar.tab.cpp"
        break;

    case YYSYMBOL_loop_parameter_specification: /* loop_parameter_specification  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3846 "grammar.tab.cpp"
        break;

    case YYSYMBOL_next_statement: /* next_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3852 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_when_condition: /* opt_when_condition  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3858 "grammar.tab.cpp"
        break;

    case YYSYMBOL_exit_statement: /* exit_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3864 "grammar.tab.cpp"
        break;

    case YYSYMBOL_return_statement: /* return_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3870 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_return_expression: /* opt_return_expression  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3876 "grammar.tab.cpp"
        break;

    case YYSYMBOL_null_statement: /* null_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3882 "grammar.tab.cpp"
        break;

    case YYSYMBOL_concurrent_statement_part: /* concurrent_statement_part  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3888 "grammar.tab.cpp"
        break;

    case YYSYMBOL_concurrent_statements: /* concurrent_statements  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3894 "grammar.tab.cpp"
        break;

    case YYSYMBOL_concurrent_statement: /* concurrent_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3900 "grammar.tab.cpp"
        break;

    case YYSYMBOL_block_statement: /* block_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3906 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_guard: /* opt_guard  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3912 "grammar.tab.cpp"
        break;

    case YYSYMBOL_guard_expression: /* guard_expression  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3918 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_block_generics: /* opt_block_generics  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3924 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_block_generic_map: /* opt_block_generic_map  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3930 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_block_ports: /* opt_block_ports  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3936 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_block_port_map: /* opt_block_port_map  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3942 "grammar.tab.cpp"
        break;

    case YYSYMBOL_block_declarative_part: /* block_declarative_part  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3948 "grammar.tab.cpp"
        break;

    case YYSYMBOL_process_statement: /* process_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3954 "grammar.tab.cpp"
        break;

    case YYSYMBOL_process_body: /* process_body  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3960 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_process_sensitivity: /* opt_process_sensitivity  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3966 "grammar.tab.cpp"
        break;

    case YYSYMBOL_process_sensitivity: /* process_sensitivity  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3972 "grammar.tab.cpp"
        break;

    case YYSYMBOL_process_declarative_part: /* process_declarative_part  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3978 "grammar.tab.cpp"
        break;

    case YYSYMBOL_process_declarative_items: /* process_declarative_items  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3984 "grammar.tab.cpp"
        break;

    case YYSYMBOL_process_declarative_item: /* process_declarative_item  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3990 "grammar.tab.cpp"
        break;

    case YYSYMBOL_concurrent_procedure_call: /* concurrent_procedure_call  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 3996 "grammar.tab.cpp"
        break;

    case YYSYMBOL_concurrent_procedure_call_body: /* concurrent_procedure_call_body  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4002 "grammar.tab.cpp"
        break;

    case YYSYMBOL_concurrent_assertion: /* concurrent_assertion  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4008 "grammar.tab.cpp"
        break;

    case YYSYMBOL_concurrent_assertion_body: /* concurrent_assertion_body  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4014 "grammar.tab.cpp"
        break;

    case YYSYMBOL_concurrent_signal_assignment: /* concurrent_signal_assignment  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4020 "grammar.tab.cpp"
        break;

    case YYSYMBOL_conditional_signal_assignment: /* conditional_signal_assignment  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4026 "grammar.tab.cpp"
        break;

    case YYSYMBOL_conditional_waveforms: /* conditional_waveforms  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4032 "grammar.tab.cpp"
        break;

    case YYSYMBOL_selected_signal_assignment: /* selected_signal_assignment  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4038 "grammar.tab.cpp"
        break;

    case YYSYMBOL_selected_waveforms: /* selected_waveforms  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4044 "grammar.tab.cpp"
        break;

    case YYSYMBOL_component_instantiation: /* component_instantiation  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4050 "grammar.tab.cpp"
        break;

    case YYSYMBOL_instantiated_unit: /* instantiated_unit  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4056 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_port_map: /* opt_port_map  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4062 "grammar.tab.cpp"
        break;

    case YYSYMBOL_port_map_aspect: /* port_map_aspect  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4068 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_generic_map: /* opt_generic_map  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4074 "grammar.tab.cpp"
        break;

    case YYSYMBOL_generic_map_aspect: /* generic_map_aspect  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4080 "grammar.tab.cpp"
        break;

    case YYSYMBOL_generate_statement: /* generate_statement  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4086 "grammar.tab.cpp"
        break;

    case YYSYMBOL_opt_generate_declarations: /* opt_generate_declarations  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4092 "grammar.tab.cpp"
        break;

    case YYSYMBOL_generate_label: /* generate_label  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4098 "grammar.tab.cpp"
        break;

    case YYSYMBOL_generation_scheme: /* generation_scheme  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4104 "grammar.tab.cpp"
        break;

    case YYSYMBOL_generate_parameter_specification: /* generate_parameter_specification  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4110 "grammar.tab.cpp"
        break;

    case YYSYMBOL_condition: /* condition  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4116 "grammar.tab.cpp"
        break;

    case YYSYMBOL_label_colon: /* label_colon  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 4122 "grammar.tab.cpp"
        break;

    case YYSYMBOL_label: /* label  */
#line 115 "grammar.y"
            { std::free(((*yyvaluep).text)); }
#line 4128 "grammar.tab.cpp"
        break;

    case YYSYMBOL_use_clause_decl: /* use_clause_decl  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4134 "grammar.tab.cpp"
        break;

    case YYSYMBOL_selected_name_tail: /* selected_name_tail  */
#line 116 "grammar.y"
            { node_dispose(((*yyvaluep).node)); }
#line 4140 "grammar.tab.cpp"
        break;

      default:
        break;
    }
  YY_IGNORE_MAYBE_UNINITIALIZED_END
}






/*----------.
| yyparse.  |
`----------*/

int
yyparse (parse_error_t *error)
{
/* Lookahead token kind.  */
int yychar;


/* The semantic value of the lookahead symbol.  */
/* Default value used for initialization, for pacifying older GCCs
   or non-GCC compilers.  */
YY_INITIAL_VALUE (static YYSTYPE yyval_default;)
YYSTYPE yylval YY_INITIAL_VALUE (= yyval_default);

    /* Number of syntax errors so far.  */
    int yynerrs = 0;

    yy_state_fast_t yystate = 0;
    /* Number of tokens to shift before error messages enabled.  */
    int yyerrstatus = 0;

    /* Refer to the stacks through separate pointers, to allow yyoverflow
       to reallocate them elsewhere.  */

    /* Their size.  */
    YYPTRDIFF_T yystacksize = YYINITDEPTH;

    /* The state stack: array, bottom, top.  */
    yy_state_t yyssa[YYINITDEPTH];
    yy_state_t *yyss = yyssa;
    yy_state_t *yyssp = yyss;

    /* The semantic value stack: array, bottom, top.  */
    YYSTYPE yyvsa[YYINITDEPTH];
    YYSTYPE *yyvs = yyvsa;
    YYSTYPE *yyvsp = yyvs;

  int yyn;
  /* The return value of yyparse.  */
  int yyresult;
  /* Lookahead symbol kind.  */
  yysymbol_kind_t yytoken = YYSYMBOL_YYEMPTY;
  /* The variables used to return semantic value and location from the
     action routines.  */
  YYSTYPE yyval;



#define YYPOPSTACK(N)   (yyvsp -= (N), yyssp -= (N))

  /* The number of symbols on the RHS of the reduced rule.
     Keep to zero when no symbol should be popped.  */
  int yylen = 0;

  YYDPRINTF ((stderr, "Starting parse\n"));

  yychar = YYEMPTY; /* Cause a token to be read.  */

  goto yysetstate;


/*------------------------------------------------------------.
| yynewstate -- push a new state, which is found in yystate.  |
`------------------------------------------------------------*/
yynewstate:
  /* In all cases, when you get here, the value and location stacks
     have just been pushed.  So pushing a state here evens the stacks.  */
  yyssp++;


/*--------------------------------------------------------------------.
| yysetstate -- set current state (the top of the stack) to yystate.  |
`--------------------------------------------------------------------*/
yysetstate:
  YYDPRINTF ((stderr, "Entering state %d\n", yystate));
  YY_ASSERT (0 <= yystate && yystate < YYNSTATES);
  YY_IGNORE_USELESS_CAST_BEGIN
  *yyssp = YY_CAST (yy_state_t, yystate);
  YY_IGNORE_USELESS_CAST_END
  YY_STACK_PRINT (yyss, yyssp);

  if (yyss + yystacksize - 1 <= yyssp)
#if !defined yyoverflow && !defined YYSTACK_RELOCATE
    YYNOMEM;
#else
    {
      /* Get the current used size of the three stacks, in elements.  */
      YYPTRDIFF_T yysize = yyssp - yyss + 1;

# if defined yyoverflow
      {
        /* Give user a chance to reallocate the stack.  Use copies of
           these so that the &'s don't force the real ones into
           memory.  */
        yy_state_t *yyss1 = yyss;
        YYSTYPE *yyvs1 = yyvs;

        /* Each stack pointer address is followed by the size of the
           data in use in that stack, in bytes.  This used to be a
           conditional around just the two extra args, but that might
           be undefined if yyoverflow is a macro.  */
        yyoverflow (YY_("memory exhausted"),
                    &yyss1, yysize * YYSIZEOF (*yyssp),
                    &yyvs1, yysize * YYSIZEOF (*yyvsp),
                    &yystacksize);
        yyss = yyss1;
        yyvs = yyvs1;
      }
# else /* defined YYSTACK_RELOCATE */
      /* Extend the stack our own way.  */
      if (YYMAXDEPTH <= yystacksize)
        YYNOMEM;
      yystacksize *= 2;
      if (YYMAXDEPTH < yystacksize)
        yystacksize = YYMAXDEPTH;

      {
        yy_state_t *yyss1 = yyss;
        union yyalloc *yyptr =
          YY_CAST (union yyalloc *,
                   YYSTACK_ALLOC (YY_CAST (YYSIZE_T, YYSTACK_BYTES (yystacksize))));
        if (! yyptr)
          YYNOMEM;
        YYSTACK_RELOCATE (yyss_alloc, yyss);
        YYSTACK_RELOCATE (yyvs_alloc, yyvs);
#  undef YYSTACK_RELOCATE
        if (yyss1 != yyssa)
          YYSTACK_FREE (yyss1);
      }
# endif

      yyssp = yyss + yysize - 1;
      yyvsp = yyvs + yysize - 1;

      YY_IGNORE_USELESS_CAST_BEGIN
      YYDPRINTF ((stderr, "Stack size increased to %ld\n",
                  YY_CAST (long, yystacksize)));
      YY_IGNORE_USELESS_CAST_END

      if (yyss + yystacksize - 1 <= yyssp)
        YYABORT;
    }
#endif /* !defined yyoverflow && !defined YYSTACK_RELOCATE */


  if (yystate == YYFINAL)
    YYACCEPT;

  goto yybackup;


/*-----------.
| yybackup.  |
`-----------*/
yybackup:
  /* Do appropriate processing given the current state.  Read a
     lookahead token if we need one and don't already have one.  */

  /* First try to decide what to do without reference to lookahead token.  */
  yyn = yypact[yystate];
  if (yypact_value_is_default (yyn))
    goto yydefault;

  /* Not known => get a lookahead token if don't already have one.  */

  /* YYCHAR is either empty, or end-of-input, or a valid lookahead.  */
  if (yychar == YYEMPTY)
    {
      YYDPRINTF ((stderr, "Reading a token\n"));
      yychar = yylex (&yylval);
    }

  if (yychar <= YYEOF)
    {
      yychar = YYEOF;
      yytoken = YYSYMBOL_YYEOF;
      YYDPRINTF ((stderr, "Now at end of input.\n"));
    }
  else if (yychar == YYerror)
    {
      /* The scanner already issued an error message, process directly
         to error recovery.  But do not keep the error token as
         lookahead, it is too special and may lead us to an endless
         loop in error recovery. */
      yychar = YYUNDEF;
      yytoken = YYSYMBOL_YYerror;
      goto yyerrlab1;
    }
  else
    {
      yytoken = YYTRANSLATE (yychar);
      YY_SYMBOL_PRINT ("Next token is", yytoken, &yylval, &yylloc);
    }

  /* If the proper action on seeing token YYTOKEN is to reduce or to
     detect an error, take that action.  */
  yyn += yytoken;
  if (yyn < 0 || YYLAST < yyn || yycheck[yyn] != yytoken)
    goto yydefault;
  yyn = yytable[yyn];
  if (yyn <= 0)
    {
      if (yytable_value_is_error (yyn))
        goto yyerrlab;
      yyn = -yyn;
      goto yyreduce;
    }

  /* Count tokens shifted since error; after three, turn off error
     status.  */
  if (yyerrstatus)
    yyerrstatus--;

  /* Shift the lookahead token.  */
  YY_SYMBOL_PRINT ("Shifting", yytoken, &yylval, &yylloc);
  yystate = yyn;
  YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN
  *++yyvsp = yylval;
  YY_IGNORE_MAYBE_UNINITIALIZED_END

  /* Discard the shifted token.  */
  yychar = YYEMPTY;
  goto yynewstate;


/*-----------------------------------------------------------.
| yydefault -- do the default action for the current state.  |
`-----------------------------------------------------------*/
yydefault:
  yyn = yydefact[yystate];
  if (yyn == 0)
    goto yyerrlab;
  goto yyreduce;


/*-----------------------------.
| yyreduce -- do a reduction.  |
`-----------------------------*/
yyreduce:
  /* yyn is the number of a rule to reduce with.  */
  yylen = yyr2[yyn];

  /* If YYLEN is nonzero, implement the default value of the action:
     '$$ = $1'.

     Otherwise, the following line sets YYVAL to garbage.
     This behavior is undocumented and Bison
     users should not rely upon it.  Assigning to YYVAL
     unconditionally makes the parser a bit smaller, and it avoids a
     GCC warning that YYVAL may be used uninitialized.  */
  yyval = yyvsp[1-yylen];


  YY_REDUCE_PRINT (yyn);
  switch (yyn)
    {
  case 13: /* library_clause_decl: LIBRARY logical_name_list ";"  */
#line 292 "grammar.y"
                                                { library_clause((yyvsp[-1].node)); (yyval.node) = nullptr; }
#line 4416 "grammar.tab.cpp"
    break;

  case 14: /* logical_name_list: identifier logical_name_tail  */
#line 296 "grammar.y"
                                                { (yyval.node) = node_append(node_from_name((yyvsp[-1].text)), (yyvsp[0].node)); free((yyvsp[-1].text)); }
#line 4422 "grammar.tab.cpp"
    break;

  case 15: /* logical_name_tail: %empty  */
#line 300 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4428 "grammar.tab.cpp"
    break;

  case 16: /* logical_name_tail: logical_name_tail "," identifier  */
#line 301 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-2].node), node_from_name((yyvsp[0].text))); free((yyvsp[0].text)); }
#line 4434 "grammar.tab.cpp"
    break;

  case 19: /* context_items: context_items context_item  */
#line 310 "grammar.y"
                                                { node_dispose((yyvsp[0].node)); }
#line 4440 "grammar.tab.cpp"
    break;

  case 22: /* abstract_literal: DECIMAL_INTEGER  */
#line 319 "grammar.y"
                                                { (yyval.node) = literal_node((yyvsp[0].text), "10", "int"); free((yyvsp[0].text)); }
#line 4446 "grammar.tab.cpp"
    break;

  case 23: /* abstract_literal: DECIMAL_REAL  */
#line 320 "grammar.y"
                                                { (yyval.node) = literal_node((yyvsp[0].text), "10", "real"); free((yyvsp[0].text)); }
#line 4452 "grammar.tab.cpp"
    break;

  case 24: /* $@1: %empty  */
#line 324 "grammar.y"
                           { begin_design_unit((yyvsp[-1].text), KIND_ENTITY, nullptr); }
#line 4458 "grammar.tab.cpp"
    break;

  case 25: /* entity_declaration: ENTITY identifier IS $@1 opt_generic_clause opt_port_clause entity_declarative_part opt_entity_statement_part END opt_entity_word opt_simple_name ";"  */
#line 327 "grammar.y"
        { end_design_unit((yyvsp[-10].text), (yyvsp[-1].text), node_append((yyvsp[-5].node), (yyvsp[-4].node)), (yyvsp[-7].node), (yyvsp[-6].node), 0); free((yyvsp[-10].text)); free((yyvsp[-1].text)); }
#line 4464 "grammar.tab.cpp"
    break;

  case 28: /* opt_port_clause: %empty  */
#line 336 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4470 "grammar.tab.cpp"
    break;

  case 30: /* opt_generic_clause: %empty  */
#line 341 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4476 "grammar.tab.cpp"
    break;

  case 32: /* port_clause: PORT "(" port_list ")" ";"  */
#line 346 "grammar.y"
                                                { (yyval.node) = (yyvsp[-2].node); }
#line 4482 "grammar.tab.cpp"
    break;

  case 33: /* generic_clause: GENERIC "(" generic_list ")" ";"  */
#line 350 "grammar.y"
                                                { (yyval.node) = (yyvsp[-2].node); }
#line 4488 "grammar.tab.cpp"
    break;

  case 34: /* port_list: port_declaration port_tail  */
#line 354 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 4494 "grammar.tab.cpp"
    break;

  case 35: /* port_tail: %empty  */
#line 358 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4500 "grammar.tab.cpp"
    break;

  case 36: /* port_tail: port_tail ";" port_declaration  */
#line 359 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[0].node)); }
#line 4506 "grammar.tab.cpp"
    break;

  case 37: /* port_declaration: opt_signal_word identifier_list ":" opt_port_mode subtype_ind opt_bus opt_default_value  */
#line 364 "grammar.y"
        { (yyval.node) = declare_objects((yyvsp[-5].node), KIND_SIGNAL, (yyvsp[-3].code), (yyvsp[-2].node), (yyvsp[0].node), (yyvsp[-1].code)); }
#line 4512 "grammar.tab.cpp"
    break;

  case 40: /* opt_port_mode: %empty  */
#line 373 "grammar.y"
                                                { (yyval.code) = MODE_IN; }
#line 4518 "grammar.tab.cpp"
    break;

  case 41: /* opt_port_mode: IN  */
#line 374 "grammar.y"
                                                { (yyval.code) = MODE_IN; }
#line 4524 "grammar.tab.cpp"
    break;

  case 42: /* opt_port_mode: OUT  */
#line 375 "grammar.y"
                                                { (yyval.code) = MODE_OUT; }
#line 4530 "grammar.tab.cpp"
    break;

  case 43: /* opt_port_mode: INOUT  */
#line 376 "grammar.y"
                                                { (yyval.code) = MODE_INOUT; }
#line 4536 "grammar.tab.cpp"
    break;

  case 44: /* opt_port_mode: BUFFER  */
#line 377 "grammar.y"
                                                { (yyval.code) = MODE_BUFFER; }
#line 4542 "grammar.tab.cpp"
    break;

  case 45: /* opt_port_mode: LINKAGE  */
#line 378 "grammar.y"
                                                { (yyval.code) = MODE_LINKAGE; }
#line 4548 "grammar.tab.cpp"
    break;

  case 46: /* opt_bus: %empty  */
#line 382 "grammar.y"
                                                { (yyval.code) = 0; }
#line 4554 "grammar.tab.cpp"
    break;

  case 47: /* opt_bus: BUS  */
#line 383 "grammar.y"
                                                { (yyval.code) = TOK_BUS; }
#line 4560 "grammar.tab.cpp"
    break;

  case 48: /* opt_default_value: %empty  */
#line 387 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4566 "grammar.tab.cpp"
    break;

  case 49: /* opt_default_value: ":=" expression  */
#line 388 "grammar.y"
                                                { check_no_unit_names((yyvsp[0].node)); (yyval.node) = (yyvsp[0].node); }
#line 4572 "grammar.tab.cpp"
    break;

  case 50: /* generic_list: generic_declaration generic_tail  */
#line 392 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 4578 "grammar.tab.cpp"
    break;

  case 51: /* generic_tail: %empty  */
#line 396 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4584 "grammar.tab.cpp"
    break;

  case 52: /* generic_tail: generic_tail ";" generic_declaration  */
#line 397 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[0].node)); }
#line 4590 "grammar.tab.cpp"
    break;

  case 53: /* generic_declaration: opt_constant_word identifier_list ":" opt_in_mode subtype_ind opt_default_value  */
#line 402 "grammar.y"
        { (yyval.node) = declare_objects((yyvsp[-4].node), KIND_GENERIC, (yyvsp[-2].code), (yyvsp[-1].node), (yyvsp[0].node), 0); }
#line 4596 "grammar.tab.cpp"
    break;

  case 56: /* opt_in_mode: %empty  */
#line 411 "grammar.y"
                                                { (yyval.code) = MODE_IN; }
#line 4602 "grammar.tab.cpp"
    break;

  case 57: /* opt_in_mode: IN  */
#line 412 "grammar.y"
                                                { (yyval.code) = MODE_IN; }
#line 4608 "grammar.tab.cpp"
    break;

  case 59: /* entity_declarative_items: %empty  */
#line 420 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4614 "grammar.tab.cpp"
    break;

  case 60: /* entity_declarative_items: entity_declarative_items entity_declarative_item  */
#line 421 "grammar.y"
                                                       { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 4620 "grammar.tab.cpp"
    break;

  case 76: /* opt_entity_statement_part: %empty  */
#line 443 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4626 "grammar.tab.cpp"
    break;

  case 77: /* opt_entity_statement_part: BEGIN_ entity_statement_part  */
#line 444 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 4632 "grammar.tab.cpp"
    break;

  case 79: /* entity_statements: %empty  */
#line 452 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4638 "grammar.tab.cpp"
    break;

  case 80: /* entity_statements: entity_statements entity_statement  */
#line 453 "grammar.y"
                                                { check_passive((yyvsp[0].node)); (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 4644 "grammar.tab.cpp"
    break;

  case 84: /* $@2: %empty  */
#line 463 "grammar.y"
                                         { begin_design_unit((yyvsp[-3].text), KIND_ARCHITECTURE, (yyvsp[-1].node)); }
#line 4650 "grammar.tab.cpp"
    break;

  case 85: /* $@3: %empty  */
#line 464 "grammar.y"
                                           { end_architecture_declarations(); }
#line 4656 "grammar.tab.cpp"
    break;

  case 86: /* architecture_body: ARCHITECTURE identifier OF name IS $@2 architecture_declarative_part BEGIN_ $@3 architecture_statement_part END opt_architecture_word opt_simple_name ";"  */
#line 466 "grammar.y"
        { end_design_unit((yyvsp[-12].text), (yyvsp[-1].text), (yyvsp[-7].node), (yyvsp[-4].node), nullptr, 1); free((yyvsp[-12].text)); free((yyvsp[-1].text)); }
#line 4662 "grammar.tab.cpp"
    break;

  case 90: /* block_declarative_items: %empty  */
#line 479 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4668 "grammar.tab.cpp"
    break;

  case 91: /* block_declarative_items: block_declarative_items block_declarative_item  */
#line 480 "grammar.y"
                                                     { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 4674 "grammar.tab.cpp"
    break;

  case 110: /* $@4: %empty  */
#line 508 "grammar.y"
                                          { begin_design_unit((yyvsp[-3].text), KIND_CONFIGURATION, (yyvsp[-1].node)); }
#line 4680 "grammar.tab.cpp"
    break;

  case 111: /* configuration_declaration: CONFIGURATION identifier OF name IS $@4 configuration_declarative_part block_configuration END opt_configuration_word opt_simple_name ";"  */
#line 510 "grammar.y"
        { node_dispose((yyvsp[-5].node)); end_design_unit((yyvsp[-10].text), (yyvsp[-1].text), (yyvsp[-4].node), nullptr, nullptr, 0); free((yyvsp[-10].text)); free((yyvsp[-1].text)); }
#line 4686 "grammar.tab.cpp"
    break;

  case 115: /* configuration_declarative_items: %empty  */
#line 523 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4692 "grammar.tab.cpp"
    break;

  case 116: /* configuration_declarative_items: configuration_declarative_items configuration_declarative_item  */
#line 524 "grammar.y"
                                                                     { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 4698 "grammar.tab.cpp"
    break;

  case 117: /* configuration_declarative_item: use_clause_decl  */
#line 528 "grammar.y"
                                                { node_dispose((yyvsp[0].node)); (yyval.node) = nullptr; }
#line 4704 "grammar.tab.cpp"
    break;

  case 118: /* configuration_declarative_item: attribute_spec  */
#line 529 "grammar.y"
                                                { node_dispose((yyvsp[0].node)); (yyval.node) = nullptr; }
#line 4710 "grammar.tab.cpp"
    break;

  case 119: /* configuration_declarative_item: group_declaration  */
#line 530 "grammar.y"
                                                { node_dispose((yyvsp[0].node)); (yyval.node) = nullptr; }
#line 4716 "grammar.tab.cpp"
    break;

  case 120: /* block_configuration: FOR block_specification block_configuration_uses configuration_items END FOR ";"  */
#line 535 "grammar.y"
        { node_dispose((yyvsp[-4].node)); (yyval.node) = new_configuration_specification(nullptr, (yyvsp[-5].node), nullptr, (yyvsp[-3].node)); }
#line 4722 "grammar.tab.cpp"
    break;

  case 121: /* block_configuration_uses: %empty  */
#line 539 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4728 "grammar.tab.cpp"
    break;

  case 122: /* block_configuration_uses: use_clause_decl block_configuration_uses  */
#line 540 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 4734 "grammar.tab.cpp"
    break;

  case 123: /* configuration_items: %empty  */
#line 544 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4740 "grammar.tab.cpp"
    break;

  case 124: /* configuration_items: configuration_items configuration_item  */
#line 545 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 4746 "grammar.tab.cpp"
    break;

  case 125: /* block_specification: label opt_block_index  */
#line 549 "grammar.y"
                                                { (yyval.node) = begin_block_configuration((yyvsp[-1].text), (yyvsp[0].node)); free((yyvsp[-1].text)); }
#line 4752 "grammar.tab.cpp"
    break;

  case 126: /* opt_block_index: %empty  */
#line 553 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4758 "grammar.tab.cpp"
    break;

  case 127: /* opt_block_index: "(" block_index ")"  */
#line 554 "grammar.y"
                                                { (yyval.node) = (yyvsp[-1].node); }
#line 4764 "grammar.tab.cpp"
    break;

  case 128: /* block_index: simple_expression direction simple_expression  */
#line 558 "grammar.y"
                                                    { (yyval.node) = node_new_range((yyvsp[-2].node), (yyvsp[-1].code), (yyvsp[0].node)); }
#line 4770 "grammar.tab.cpp"
    break;

  case 129: /* block_index: name range_constraint  */
#line 559 "grammar.y"
                                                { (yyval.node) = range_with_type_mark((yyvsp[-1].node), (yyvsp[0].node), 0); node_dispose((yyvsp[-1].node)); }
#line 4776 "grammar.tab.cpp"
    break;

  case 130: /* block_index: expression  */
#line 560 "grammar.y"
                                                { (yyval.node) = discrete_range_of((yyvsp[0].node)); }
#line 4782 "grammar.tab.cpp"
    break;

  case 133: /* $@5: %empty  */
#line 569 "grammar.y"
                                      { push_component_region((yyvsp[0].node)); }
#line 4788 "grammar.tab.cpp"
    break;

  case 134: /* component_configuration: FOR instantiation_list ":" name $@5 opt_binding opt_block_configuration END FOR ";"  */
#line 571 "grammar.y"
        { pop_bound_entity_region((yyvsp[-4].node)); (yyval.node) = new_configuration_specification((yyvsp[-8].node), (yyvsp[-6].node), (yyvsp[-4].node), (yyvsp[-3].node)); }
#line 4794 "grammar.tab.cpp"
    break;

  case 135: /* opt_binding: %empty  */
#line 575 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4800 "grammar.tab.cpp"
    break;

  case 136: /* opt_binding: binding_indication ";"  */
#line 576 "grammar.y"
                                                { push_bound_entity_region((yyvsp[-1].node)); (yyval.node) = (yyvsp[-1].node); }
#line 4806 "grammar.tab.cpp"
    break;

  case 137: /* opt_block_configuration: %empty  */
#line 580 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4812 "grammar.tab.cpp"
    break;

  case 139: /* $@6: %empty  */
#line 585 "grammar.y"
                            { begin_design_unit((yyvsp[-1].text), KIND_PACKAGE, nullptr); }
#line 4818 "grammar.tab.cpp"
    break;

  case 140: /* package_declaration: PACKAGE identifier IS $@6 package_declarative_part END opt_package_word opt_simple_name ";"  */
#line 587 "grammar.y"
        { end_design_unit((yyvsp[-7].text), (yyvsp[-1].text), (yyvsp[-4].node), nullptr, nullptr, 0); free((yyvsp[-7].text)); free((yyvsp[-1].text)); }
#line 4824 "grammar.tab.cpp"
    break;

  case 144: /* package_declarative_items: %empty  */
#line 600 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4830 "grammar.tab.cpp"
    break;

  case 145: /* package_declarative_items: package_declarative_items package_declarative_item  */
#line 601 "grammar.y"
                                                         { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 4836 "grammar.tab.cpp"
    break;

  case 161: /* $@7: %empty  */
#line 623 "grammar.y"
                                 { begin_package_body((yyvsp[-1].text)); }
#line 4842 "grammar.tab.cpp"
    break;

  case 162: /* package_body: PACKAGE BODY identifier IS $@7 package_body_declarative_part END opt_package_body_words opt_simple_name ";"  */
#line 625 "grammar.y"
        { end_design_unit((yyvsp[-7].text), (yyvsp[-1].text), (yyvsp[-4].node), nullptr, nullptr, 0); free((yyvsp[-7].text)); free((yyvsp[-1].text)); }
#line 4848 "grammar.tab.cpp"
    break;

  case 166: /* package_body_declarative_items: %empty  */
#line 638 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4854 "grammar.tab.cpp"
    break;

  case 167: /* package_body_declarative_items: package_body_declarative_items package_body_declarative_item  */
#line 639 "grammar.y"
                                                                   { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 4860 "grammar.tab.cpp"
    break;

  case 179: /* subprogram_declaration: subprogram_specification ";"  */
#line 659 "grammar.y"
                                                { scope_pop(); (yyval.node) = (yyvsp[-1].node); }
#line 4866 "grammar.tab.cpp"
    break;

  case 180: /* subprogram_specification: PROCEDURE identifier opt_procedure_parameters  */
#line 664 "grammar.y"
        { (yyval.node) = define_routine((yyvsp[-1].text), (yyvsp[0].node), nullptr, 0, 0); free((yyvsp[-1].text)); }
#line 4872 "grammar.tab.cpp"
    break;

  case 181: /* subprogram_specification: opt_purity FUNCTION designator opt_function_parameters RETURN type_mark  */
#line 666 "grammar.y"
        { (yyval.node) = define_routine((yyvsp[-3].text), (yyvsp[-2].node), (yyvsp[0].node), 1, (yyvsp[-5].code)); free((yyvsp[-3].text)); }
#line 4878 "grammar.tab.cpp"
    break;

  case 182: /* opt_purity: %empty  */
#line 670 "grammar.y"
                                                { (yyval.code) = 0; }
#line 4884 "grammar.tab.cpp"
    break;

  case 183: /* opt_purity: PURE  */
#line 671 "grammar.y"
                                                { (yyval.code) = TOK_PURE; }
#line 4890 "grammar.tab.cpp"
    break;

  case 184: /* opt_purity: IMPURE  */
#line 672 "grammar.y"
                                                { (yyval.code) = TOK_IMPURE; }
#line 4896 "grammar.tab.cpp"
    break;

  case 187: /* operator_symbol: OPERATOR_SYMBOL  */
#line 681 "grammar.y"
                                                { (yyval.text) = (yyvsp[0].text); }
#line 4902 "grammar.tab.cpp"
    break;

  case 188: /* opt_procedure_parameters: %empty  */
#line 685 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4908 "grammar.tab.cpp"
    break;

  case 189: /* opt_procedure_parameters: "(" procedure_parameter procedure_parameter_tail ")"  */
#line 686 "grammar.y"
                                                           { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[-1].node)); }
#line 4914 "grammar.tab.cpp"
    break;

  case 190: /* procedure_parameter_tail: %empty  */
#line 690 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4920 "grammar.tab.cpp"
    break;

  case 191: /* procedure_parameter_tail: procedure_parameter_tail ";" procedure_parameter  */
#line 691 "grammar.y"
                                                       { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[0].node)); }
#line 4926 "grammar.tab.cpp"
    break;

  case 192: /* procedure_parameter: opt_procedure_parameter_class identifier_list ":" opt_procedure_parameter_mode type_mark opt_constraint opt_signal_kind opt_default_value  */
#line 697 "grammar.y"
        { (yyval.node) = node_new_interface((yyvsp[-6].node), (yyvsp[-7].code), (yyvsp[-4].code), (yyvsp[-3].node), (yyvsp[-2].node), (yyvsp[0].node), (yyvsp[-1].code)); }
#line 4932 "grammar.tab.cpp"
    break;

  case 193: /* opt_procedure_parameter_class: %empty  */
#line 701 "grammar.y"
                                                { (yyval.code) = KIND_UNDEFINED; }
#line 4938 "grammar.tab.cpp"
    break;

  case 194: /* opt_procedure_parameter_class: VARIABLE  */
#line 702 "grammar.y"
                                                { (yyval.code) = KIND_VARIABLE; }
#line 4944 "grammar.tab.cpp"
    break;

  case 195: /* opt_procedure_parameter_class: CONSTANT  */
#line 703 "grammar.y"
                                                { (yyval.code) = KIND_CONSTANT_PARAMETER; }
#line 4950 "grammar.tab.cpp"
    break;

  case 196: /* opt_procedure_parameter_class: SIGNAL  */
#line 704 "grammar.y"
                                                { (yyval.code) = KIND_SIGNAL_PARAMETER; }
#line 4956 "grammar.tab.cpp"
    break;

  case 197: /* opt_procedure_parameter_mode: %empty  */
#line 708 "grammar.y"
                                                { (yyval.code) = KIND_UNDEFINED; }
#line 4962 "grammar.tab.cpp"
    break;

  case 198: /* opt_procedure_parameter_mode: IN  */
#line 709 "grammar.y"
                                                { (yyval.code) = MODE_IN; }
#line 4968 "grammar.tab.cpp"
    break;

  case 199: /* opt_procedure_parameter_mode: OUT  */
#line 710 "grammar.y"
                                                { (yyval.code) = MODE_OUT; }
#line 4974 "grammar.tab.cpp"
    break;

  case 200: /* opt_procedure_parameter_mode: INOUT  */
#line 711 "grammar.y"
                                                { (yyval.code) = MODE_INOUT; }
#line 4980 "grammar.tab.cpp"
    break;

  case 201: /* opt_function_parameters: %empty  */
#line 715 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4986 "grammar.tab.cpp"
    break;

  case 202: /* opt_function_parameters: "(" function_parameter function_parameter_tail ")"  */
#line 716 "grammar.y"
                                                         { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[-1].node)); }
#line 4992 "grammar.tab.cpp"
    break;

  case 203: /* function_parameter_tail: %empty  */
#line 720 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 4998 "grammar.tab.cpp"
    break;

  case 204: /* function_parameter_tail: function_parameter_tail ";" function_parameter  */
#line 721 "grammar.y"
                                                     { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[0].node)); }
#line 5004 "grammar.tab.cpp"
    break;

  case 205: /* function_parameter: opt_function_parameter_class identifier_list ":" opt_function_parameter_mode type_mark opt_constraint opt_signal_kind opt_default_value  */
#line 727 "grammar.y"
        { (yyval.node) = node_new_interface((yyvsp[-6].node), (yyvsp[-7].code), (yyvsp[-4].code), (yyvsp[-3].node), (yyvsp[-2].node), (yyvsp[0].node), (yyvsp[-1].code)); }
#line 5010 "grammar.tab.cpp"
    break;

  case 206: /* opt_function_parameter_class: %empty  */
#line 731 "grammar.y"
                                                { (yyval.code) = KIND_UNDEFINED; }
#line 5016 "grammar.tab.cpp"
    break;

  case 207: /* opt_function_parameter_class: CONSTANT  */
#line 732 "grammar.y"
                                                { (yyval.code) = KIND_CONSTANT_PARAMETER; }
#line 5022 "grammar.tab.cpp"
    break;

  case 208: /* opt_function_parameter_class: SIGNAL  */
#line 733 "grammar.y"
                                                { (yyval.code) = KIND_SIGNAL_PARAMETER; }
#line 5028 "grammar.tab.cpp"
    break;

  case 209: /* opt_function_parameter_mode: %empty  */
#line 737 "grammar.y"
                                                { (yyval.code) = KIND_UNDEFINED; }
#line 5034 "grammar.tab.cpp"
    break;

  case 210: /* opt_function_parameter_mode: IN  */
#line 738 "grammar.y"
                                                { (yyval.code) = MODE_IN; }
#line 5040 "grammar.tab.cpp"
    break;

  case 211: /* subprogram_declarative_items: %empty  */
#line 742 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5046 "grammar.tab.cpp"
    break;

  case 212: /* subprogram_declarative_items: subprogram_declarative_items subprogram_declarative_item  */
#line 743 "grammar.y"
                                                               { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 5052 "grammar.tab.cpp"
    break;

  case 226: /* subprogram_body: subprogram_specification IS subprogram_declarative_items BEGIN_ sequence_of_statements END opt_subprogram_kind opt_designator ";"  */
#line 765 "grammar.y"
        { (yyval.node) = end_routine_body((yyvsp[-8].node), (yyvsp[-1].text), (yyvsp[-6].node), (yyvsp[-4].node), (yyvsp[-2].code)); free((yyvsp[-1].text)); }
#line 5058 "grammar.tab.cpp"
    break;

  case 227: /* opt_subprogram_kind: %empty  */
#line 769 "grammar.y"
                                                { (yyval.code) = 0; }
#line 5064 "grammar.tab.cpp"
    break;

  case 228: /* opt_subprogram_kind: PROCEDURE  */
#line 770 "grammar.y"
                                                { (yyval.code) = TOK_PROCEDURE; }
#line 5070 "grammar.tab.cpp"
    break;

  case 229: /* opt_subprogram_kind: FUNCTION  */
#line 771 "grammar.y"
                                                { (yyval.code) = TOK_FUNCTION; }
#line 5076 "grammar.tab.cpp"
    break;

  case 230: /* opt_designator: %empty  */
#line 775 "grammar.y"
                                                { (yyval.text) = nullptr; }
#line 5082 "grammar.tab.cpp"
    break;

  case 232: /* range_constraint: RANGE range  */
#line 782 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 5088 "grammar.tab.cpp"
    break;

  case 234: /* range: simple_expression direction simple_expression  */
#line 787 "grammar.y"
                                                    { (yyval.node) = node_new_range((yyvsp[-2].node), (yyvsp[-1].code), (yyvsp[0].node)); }
#line 5094 "grammar.tab.cpp"
    break;

  case 235: /* direction: TO  */
#line 791 "grammar.y"
                                                { (yyval.code) = TOK_TO; }
#line 5100 "grammar.tab.cpp"
    break;

  case 236: /* direction: DOWNTO  */
#line 792 "grammar.y"
                                                { (yyval.code) = TOK_DOWNTO; }
#line 5106 "grammar.tab.cpp"
    break;

  case 237: /* enumeration_type_definition: "(" enumeration_literal enumeration_literal_tail ")"  */
#line 796 "grammar.y"
                                                           { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[-1].node)); }
#line 5112 "grammar.tab.cpp"
    break;

  case 238: /* enumeration_literal_tail: %empty  */
#line 800 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5118 "grammar.tab.cpp"
    break;

  case 239: /* enumeration_literal_tail: enumeration_literal_tail "," enumeration_literal  */
#line 801 "grammar.y"
                                                       { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[0].node)); }
#line 5124 "grammar.tab.cpp"
    break;

  case 240: /* enumeration_literal: IDENTIFIER  */
#line 805 "grammar.y"
                                                { (yyval.node) = node_from_name((yyvsp[0].text)); free((yyvsp[0].text)); }
#line 5130 "grammar.tab.cpp"
    break;

  case 243: /* physical_type_definition: range_constraint UNITS primary_unit_declaration secondary_unit_declarations END UNITS  */
#line 815 "grammar.y"
        { (yyval.node) = node_append(node_append((yyvsp[-5].node), (yyvsp[-3].node)), (yyvsp[-2].node)); }
#line 5136 "grammar.tab.cpp"
    break;

  case 244: /* secondary_unit_declarations: %empty  */
#line 819 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5142 "grammar.tab.cpp"
    break;

  case 245: /* secondary_unit_declarations: secondary_unit_declarations secondary_unit_declaration  */
#line 820 "grammar.y"
                                                             { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 5148 "grammar.tab.cpp"
    break;

  case 246: /* primary_unit_declaration: identifier ";"  */
#line 824 "grammar.y"
                                                { (yyval.node) = node_new_binary(node_from_name((yyvsp[-1].text)), TOK_EQ, nullptr); free((yyvsp[-1].text)); }
#line 5154 "grammar.tab.cpp"
    break;

  case 247: /* secondary_unit_declaration: identifier "=" physical_unit_value ";"  */
#line 828 "grammar.y"
                                                { (yyval.node) = node_new_binary(node_from_name((yyvsp[-3].text)), TOK_EQ, (yyvsp[-1].node)); free((yyvsp[-3].text)); }
#line 5160 "grammar.tab.cpp"
    break;

  case 248: /* physical_unit_value: opt_abstract_literal name  */
#line 832 "grammar.y"
                                                { (yyval.node) = node_new_binary((yyvsp[-1].node), TOK_STAR, (yyvsp[0].node)); }
#line 5166 "grammar.tab.cpp"
    break;

  case 249: /* opt_abstract_literal: %empty  */
#line 836 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5172 "grammar.tab.cpp"
    break;

  case 253: /* unconstrained_array_definition: ARRAY "(" index_subtype_definition index_subtype_tail ")" OF subtype_ind  */
#line 847 "grammar.y"
        { (yyval.node) = node_new_binary(node_append((yyvsp[-4].node), (yyvsp[-3].node)), KIND_ARRAY, (yyvsp[0].node)); }
#line 5178 "grammar.tab.cpp"
    break;

  case 254: /* index_subtype_tail: %empty  */
#line 851 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5184 "grammar.tab.cpp"
    break;

  case 255: /* index_subtype_tail: index_subtype_tail "," index_subtype_definition  */
#line 852 "grammar.y"
                                                      { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[0].node)); }
#line 5190 "grammar.tab.cpp"
    break;

  case 256: /* index_subtype_definition: name RANGE "<>"  */
#line 857 "grammar.y"
        { (yyval.node) = node_new_unary(KIND_INDEX, range_with_type_mark((yyvsp[-2].node), type_mark_range((yyvsp[-2].node)), 1)); node_dispose((yyvsp[-2].node)); }
#line 5196 "grammar.tab.cpp"
    break;

  case 257: /* constrained_array_definition: ARRAY index_constraint_list OF subtype_ind  */
#line 861 "grammar.y"
                                                 { (yyval.node) = node_new_binary((yyvsp[-2].node), KIND_ARRAY, (yyvsp[0].node)); }
#line 5202 "grammar.tab.cpp"
    break;

  case 258: /* index_constraint_list: "(" discrete_range discrete_range_tail ")"  */
#line 865 "grammar.y"
                                                 { (yyval.node) = node_append(node_new_unary(KIND_INDEX, (yyvsp[-2].node)), (yyvsp[-1].node)); }
#line 5208 "grammar.tab.cpp"
    break;

  case 259: /* discrete_range_tail: %empty  */
#line 869 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5214 "grammar.tab.cpp"
    break;

  case 260: /* discrete_range_tail: discrete_range_tail "," discrete_range  */
#line 870 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-2].node), node_new_unary(KIND_INDEX, (yyvsp[0].node))); }
#line 5220 "grammar.tab.cpp"
    break;

  case 261: /* discrete_range: simple_expression direction simple_expression  */
#line 878 "grammar.y"
                                                    { (yyval.node) = node_new_range((yyvsp[-2].node), (yyvsp[-1].code), (yyvsp[0].node)); }
#line 5226 "grammar.tab.cpp"
    break;

  case 262: /* discrete_range: name range_constraint  */
#line 879 "grammar.y"
                                                { (yyval.node) = range_with_type_mark((yyvsp[-1].node), (yyvsp[0].node), 0); node_dispose((yyvsp[-1].node)); }
#line 5232 "grammar.tab.cpp"
    break;

  case 263: /* discrete_range: simple_expression  */
#line 880 "grammar.y"
                                                { (yyval.node) = discrete_range_of((yyvsp[0].node)); }
#line 5238 "grammar.tab.cpp"
    break;

  case 264: /* record_type_definition: RECORD element_declaration element_declarations END RECORD  */
#line 884 "grammar.y"
                                                                 { (yyval.node) = node_append((yyvsp[-3].node), (yyvsp[-2].node)); }
#line 5244 "grammar.tab.cpp"
    break;

  case 265: /* element_declarations: %empty  */
#line 888 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5250 "grammar.tab.cpp"
    break;

  case 266: /* element_declarations: element_declarations element_declaration  */
#line 889 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 5256 "grammar.tab.cpp"
    break;

  case 267: /* element_declaration: identifier_list ":" element_subtype_definition ";"  */
#line 893 "grammar.y"
                                                         { (yyval.node) = node_new_binary((yyvsp[-3].node), KIND_ARRAY, (yyvsp[-1].node)); }
#line 5262 "grammar.tab.cpp"
    break;

  case 268: /* identifier_list: identifier identifier_list_tail  */
#line 897 "grammar.y"
                                                { (yyval.node) = node_append(node_new_undefined((yyvsp[-1].text)), (yyvsp[0].node)); free((yyvsp[-1].text)); }
#line 5268 "grammar.tab.cpp"
    break;

  case 269: /* identifier_list_tail: %empty  */
#line 901 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5274 "grammar.tab.cpp"
    break;

  case 270: /* identifier_list_tail: "," identifier identifier_list_tail  */
#line 902 "grammar.y"
                                                { (yyval.node) = node_append(node_new_undefined((yyvsp[-1].text)), (yyvsp[0].node)); free((yyvsp[-1].text)); }
#line 5280 "grammar.tab.cpp"
    break;

  case 272: /* access_type_definition: ACCESS subtype_ind  */
#line 910 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 5286 "grammar.tab.cpp"
    break;

  case 273: /* incomplete_type_declaration: TYPE IDENTIFIER ";"  */
#line 914 "grammar.y"
                                                { free((yyvsp[-1].text)); (yyval.node) = nullptr; }
#line 5292 "grammar.tab.cpp"
    break;

  case 274: /* file_type_definition: FILE_ OF type_mark  */
#line 918 "grammar.y"
                                                { node_dispose((yyvsp[0].node)); (yyval.node) = nullptr; }
#line 5298 "grammar.tab.cpp"
    break;

  case 277: /* full_type_declaration: TYPE identifier IS enumeration_type_definition ";"  */
#line 928 "grammar.y"
        { (yyval.node) = declare_type((yyvsp[-3].text), (yyvsp[-1].node), CLASS_ENUMERATED, nullptr); free((yyvsp[-3].text)); }
#line 5304 "grammar.tab.cpp"
    break;

  case 278: /* full_type_declaration: TYPE identifier IS integer_type_definition ";"  */
#line 930 "grammar.y"
        { (yyval.node) = declare_type((yyvsp[-3].text), (yyvsp[-1].node), CLASS_INTEGER, nullptr); free((yyvsp[-3].text)); }
#line 5310 "grammar.tab.cpp"
    break;

  case 279: /* full_type_declaration: TYPE identifier IS physical_type_definition opt_simple_name ";"  */
#line 932 "grammar.y"
        { (yyval.node) = declare_type((yyvsp[-4].text), (yyvsp[-2].node), CLASS_PHYSICAL, (yyvsp[-1].text)); free((yyvsp[-4].text)); free((yyvsp[-1].text)); }
#line 5316 "grammar.tab.cpp"
    break;

  case 280: /* full_type_declaration: TYPE identifier IS array_type_definition ";"  */
#line 934 "grammar.y"
        { (yyval.node) = declare_type((yyvsp[-3].text), (yyvsp[-1].node), CLASS_ARRAY, nullptr); free((yyvsp[-3].text)); }
#line 5322 "grammar.tab.cpp"
    break;

  case 281: /* full_type_declaration: TYPE identifier IS record_type_definition opt_simple_name ";"  */
#line 936 "grammar.y"
        { (yyval.node) = declare_type((yyvsp[-4].text), (yyvsp[-2].node), CLASS_RECORD, (yyvsp[-1].text)); free((yyvsp[-4].text)); free((yyvsp[-1].text)); }
#line 5328 "grammar.tab.cpp"
    break;

  case 282: /* full_type_declaration: TYPE identifier IS access_type_definition ";"  */
#line 938 "grammar.y"
        { vhdl_error(517, lex_position()); node_dispose((yyvsp[-1].node)); free((yyvsp[-3].text)); (yyval.node) = nullptr; }
#line 5334 "grammar.tab.cpp"
    break;

  case 283: /* full_type_declaration: TYPE identifier IS file_type_definition ";"  */
#line 940 "grammar.y"
        { vhdl_error(518, lex_position()); free((yyvsp[-3].text)); (yyval.node) = nullptr; }
#line 5340 "grammar.tab.cpp"
    break;

  case 284: /* identifier: IDENTIFIER  */
#line 944 "grammar.y"
                                                { (yyval.text) = (yyvsp[0].text); }
#line 5346 "grammar.tab.cpp"
    break;

  case 285: /* subtype_decl: SUBTYPE identifier IS subtype_ind ";"  */
#line 948 "grammar.y"
                                                { (yyval.node) = subtype_declaration((yyvsp[-3].text), (yyvsp[-1].node)); free((yyvsp[-3].text)); }
#line 5352 "grammar.tab.cpp"
    break;

  case 286: /* subtype_ind: resolution_function_name type_mark opt_constraint  */
#line 952 "grammar.y"
                                                        { (yyval.node) = subtype_indication((yyvsp[-2].node), (yyvsp[-1].node), (yyvsp[0].node)); }
#line 5358 "grammar.tab.cpp"
    break;

  case 287: /* subtype_ind: type_mark opt_constraint  */
#line 953 "grammar.y"
                                                { (yyval.node) = subtype_indication(nullptr, (yyvsp[-1].node), (yyvsp[0].node)); }
#line 5364 "grammar.tab.cpp"
    break;

  case 288: /* opt_constraint: %empty  */
#line 957 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5370 "grammar.tab.cpp"
    break;

  case 291: /* dotted_name: simple_name  */
#line 966 "grammar.y"
                                                { (yyval.node) = node_from_name((yyvsp[0].text)); free((yyvsp[0].text)); }
#line 5376 "grammar.tab.cpp"
    break;

  case 292: /* dotted_name: dotted_name "." simple_name  */
#line 968 "grammar.y"
        { (yyval.node) = selected_name(node_new_binary((yyvsp[-2].node), KIND_SELECTED_NAME, node_from_name((yyvsp[0].text)))); free((yyvsp[0].text)); }
#line 5382 "grammar.tab.cpp"
    break;

  case 296: /* constant_declaration: CONSTANT identifier_list ":" subtype_ind opt_default_value ";"  */
#line 982 "grammar.y"
        { (yyval.node) = declare_objects((yyvsp[-4].node), KIND_CONSTANT, 0, (yyvsp[-2].node), (yyvsp[-1].node), 0); }
#line 5388 "grammar.tab.cpp"
    break;

  case 297: /* signal_declaration: SIGNAL identifier_list ":" subtype_ind opt_signal_kind opt_default_value ";"  */
#line 987 "grammar.y"
        { (yyval.node) = declare_objects((yyvsp[-5].node), KIND_SIGNAL, 0, (yyvsp[-3].node), (yyvsp[-1].node), (yyvsp[-2].code)); }
#line 5394 "grammar.tab.cpp"
    break;

  case 298: /* opt_signal_kind: %empty  */
#line 991 "grammar.y"
                                                { (yyval.code) = 0; }
#line 5400 "grammar.tab.cpp"
    break;

  case 300: /* signal_kind: REGISTER  */
#line 996 "grammar.y"
                                                { (yyval.code) = TOK_REGISTER; }
#line 5406 "grammar.tab.cpp"
    break;

  case 301: /* signal_kind: BUS  */
#line 997 "grammar.y"
                                                { (yyval.code) = TOK_BUS; }
#line 5412 "grammar.tab.cpp"
    break;

  case 302: /* variable_declaration: VARIABLE identifier_list ":" subtype_ind opt_default_value ";"  */
#line 1002 "grammar.y"
        { (yyval.node) = declare_objects((yyvsp[-4].node), KIND_VARIABLE, 0, (yyvsp[-2].node), (yyvsp[-1].node), 0); }
#line 5418 "grammar.tab.cpp"
    break;

  case 303: /* shared_variable_declaration: SHARED VARIABLE identifier_list ":" subtype_ind opt_default_value ";"  */
#line 1007 "grammar.y"
        { vhdl_error(527, lex_position()); node_dispose((yyvsp[-4].node)); node_dispose((yyvsp[-2].node)); node_dispose((yyvsp[-1].node)); (yyval.node) = nullptr; }
#line 5424 "grammar.tab.cpp"
    break;

  case 304: /* file_declaration: FILE_ identifier_list ":" subtype_ind opt_file_open_information ";"  */
#line 1012 "grammar.y"
        { vhdl_error(519, lex_position()); node_dispose((yyvsp[-4].node)); node_dispose((yyvsp[-2].node)); (yyval.node) = nullptr; }
#line 5430 "grammar.tab.cpp"
    break;

  case 306: /* opt_file_open_information: opt_file_open_kind IS STRING_LITERAL  */
#line 1017 "grammar.y"
                                                { free((yyvsp[0].text)); }
#line 5436 "grammar.tab.cpp"
    break;

  case 308: /* opt_file_open_kind: OPEN expression  */
#line 1022 "grammar.y"
                                                { node_dispose((yyvsp[0].node)); }
#line 5442 "grammar.tab.cpp"
    break;

  case 309: /* association_list: association_element association_tail  */
#line 1026 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 5448 "grammar.tab.cpp"
    break;

  case 310: /* association_tail: %empty  */
#line 1030 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5454 "grammar.tab.cpp"
    break;

  case 311: /* association_tail: "," association_element association_tail  */
#line 1031 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 5460 "grammar.tab.cpp"
    break;

  case 312: /* association_element: name "=>" actual_part  */
#line 1035 "grammar.y"
                                                { (yyval.node) = node_new_binary((yyvsp[-2].node), TOK_ARROW, (yyvsp[0].node)); }
#line 5466 "grammar.tab.cpp"
    break;

  case 314: /* actual_part: OPEN  */
#line 1040 "grammar.y"
                                                { (yyval.node) = node_new_at(KIND_OPEN, nullptr); }
#line 5472 "grammar.tab.cpp"
    break;

  case 315: /* actual_part: expression  */
#line 1041 "grammar.y"
                                                { check_no_unit_names((yyvsp[0].node)); (yyval.node) = (yyvsp[0].node); }
#line 5478 "grammar.tab.cpp"
    break;

  case 316: /* alias_declaration: ALIAS alias_designator opt_alias_subtype IS alias_name ";"  */
#line 1046 "grammar.y"
        { (yyval.node) = declare_alias((yyvsp[-4].text), (yyvsp[-3].node), (yyvsp[-1].node)); free((yyvsp[-4].text)); }
#line 5484 "grammar.tab.cpp"
    break;

  case 317: /* alias_designator: identifier  */
#line 1050 "grammar.y"
                                                { (yyval.text) = (yyvsp[0].text); }
#line 5490 "grammar.tab.cpp"
    break;

  case 318: /* alias_designator: operator_symbol  */
#line 1051 "grammar.y"
                                                { (yyval.text) = (yyvsp[0].text); }
#line 5496 "grammar.tab.cpp"
    break;

  case 319: /* alias_designator: CHARACTER_LITERAL  */
#line 1052 "grammar.y"
                                                { (yyval.text) = (yyvsp[0].text); }
#line 5502 "grammar.tab.cpp"
    break;

  case 320: /* opt_alias_subtype: %empty  */
#line 1056 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5508 "grammar.tab.cpp"
    break;

  case 321: /* opt_alias_subtype: ":" subtype_ind  */
#line 1057 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 5514 "grammar.tab.cpp"
    break;

  case 322: /* alias_name: name  */
#line 1061 "grammar.y"
                                                { (yyval.node) = resolve_signature((yyvsp[0].node), nullptr, 1); }
#line 5520 "grammar.tab.cpp"
    break;

  case 323: /* alias_name: character_literal  */
#line 1062 "grammar.y"
                                                { (yyval.node) = resolve_signature((yyvsp[0].node), nullptr, 1); }
#line 5526 "grammar.tab.cpp"
    break;

  case 324: /* alias_name: name signature  */
#line 1063 "grammar.y"
                                                { (yyval.node) = resolve_signature((yyvsp[-1].node), (yyvsp[0].node), 1); }
#line 5532 "grammar.tab.cpp"
    break;

  case 325: /* alias_name: character_literal signature  */
#line 1064 "grammar.y"
                                                { (yyval.node) = resolve_signature((yyvsp[-1].node), (yyvsp[0].node), 1); }
#line 5538 "grammar.tab.cpp"
    break;

  case 326: /* character_literal: CHARACTER_LITERAL  */
#line 1068 "grammar.y"
                                                { (yyval.node) = node_from_name((yyvsp[0].text)); free((yyvsp[0].text)); }
#line 5544 "grammar.tab.cpp"
    break;

  case 327: /* signature: "[" opt_signature_types opt_signature_return "]"  */
#line 1072 "grammar.y"
                                                       { (yyval.node) = node_new_binary((yyvsp[-2].node), TOK_ARROW, (yyvsp[-1].node)); }
#line 5550 "grammar.tab.cpp"
    break;

  case 328: /* opt_signature_types: %empty  */
#line 1076 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5556 "grammar.tab.cpp"
    break;

  case 329: /* opt_signature_types: type_mark signature_type_tail  */
#line 1077 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 5562 "grammar.tab.cpp"
    break;

  case 330: /* signature_type_tail: %empty  */
#line 1081 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5568 "grammar.tab.cpp"
    break;

  case 331: /* signature_type_tail: "," type_mark signature_type_tail  */
#line 1082 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 5574 "grammar.tab.cpp"
    break;

  case 332: /* opt_signature_return: %empty  */
#line 1086 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5580 "grammar.tab.cpp"
    break;

  case 333: /* opt_signature_return: RETURN type_mark  */
#line 1087 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 5586 "grammar.tab.cpp"
    break;

  case 334: /* attribute_declaration: ATTRIBUTE identifier ":" type_mark ";"  */
#line 1092 "grammar.y"
        { declare_user_attribute((yyvsp[-3].text), (yyvsp[-1].node)); node_dispose((yyvsp[-1].node)); free((yyvsp[-3].text)); (yyval.node) = nullptr; }
#line 5592 "grammar.tab.cpp"
    break;

  case 335: /* $@8: %empty  */
#line 1096 "grammar.y"
                           { begin_component((yyvsp[0].text)); }
#line 5598 "grammar.tab.cpp"
    break;

  case 336: /* component_declaration: COMPONENT identifier $@8 opt_is opt_component_generic_clause opt_component_port_clause END COMPONENT opt_simple_name ";"  */
#line 1098 "grammar.y"
        { end_component((yyvsp[-8].text), (yyvsp[-5].node), (yyvsp[-4].node), (yyvsp[-1].text)); free((yyvsp[-8].text)); free((yyvsp[-1].text)); (yyval.node) = nullptr; }
#line 5604 "grammar.tab.cpp"
    break;

  case 339: /* opt_component_port_clause: %empty  */
#line 1107 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5610 "grammar.tab.cpp"
    break;

  case 340: /* opt_component_port_clause: PORT "(" component_port_list ")" ";"  */
#line 1108 "grammar.y"
                                                { (yyval.node) = (yyvsp[-2].node); }
#line 5616 "grammar.tab.cpp"
    break;

  case 341: /* component_port_list: component_port component_port_tail  */
#line 1112 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 5622 "grammar.tab.cpp"
    break;

  case 342: /* component_port_tail: %empty  */
#line 1116 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5628 "grammar.tab.cpp"
    break;

  case 343: /* component_port_tail: component_port_tail ";" component_port  */
#line 1117 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[0].node)); }
#line 5634 "grammar.tab.cpp"
    break;

  case 344: /* component_port: opt_signal_word identifier_list ":" opt_component_port_mode subtype_ind opt_default_value  */
#line 1122 "grammar.y"
        { (yyval.node) = declare_objects((yyvsp[-4].node), KIND_SIGNAL, (yyvsp[-2].code), (yyvsp[-1].node), (yyvsp[0].node), 0); }
#line 5640 "grammar.tab.cpp"
    break;

  case 345: /* opt_component_port_mode: %empty  */
#line 1126 "grammar.y"
                                                { (yyval.code) = MODE_IN; }
#line 5646 "grammar.tab.cpp"
    break;

  case 346: /* opt_component_port_mode: IN  */
#line 1127 "grammar.y"
                                                { (yyval.code) = MODE_IN; }
#line 5652 "grammar.tab.cpp"
    break;

  case 347: /* opt_component_port_mode: OUT  */
#line 1128 "grammar.y"
                                                { (yyval.code) = MODE_OUT; }
#line 5658 "grammar.tab.cpp"
    break;

  case 348: /* opt_component_port_mode: INOUT  */
#line 1129 "grammar.y"
                                                { (yyval.code) = MODE_INOUT; }
#line 5664 "grammar.tab.cpp"
    break;

  case 349: /* opt_component_port_mode: BUFFER  */
#line 1130 "grammar.y"
                                                { (yyval.code) = MODE_BUFFER; }
#line 5670 "grammar.tab.cpp"
    break;

  case 350: /* opt_component_port_mode: LINKAGE  */
#line 1131 "grammar.y"
                                                { (yyval.code) = MODE_LINKAGE; }
#line 5676 "grammar.tab.cpp"
    break;

  case 351: /* opt_component_generic_clause: %empty  */
#line 1135 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5682 "grammar.tab.cpp"
    break;

  case 352: /* opt_component_generic_clause: GENERIC "(" component_generic_list ")" ";"  */
#line 1136 "grammar.y"
                                                 { (yyval.node) = (yyvsp[-2].node); }
#line 5688 "grammar.tab.cpp"
    break;

  case 353: /* component_generic_list: component_generic component_generic_tail  */
#line 1140 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 5694 "grammar.tab.cpp"
    break;

  case 354: /* component_generic_tail: %empty  */
#line 1144 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5700 "grammar.tab.cpp"
    break;

  case 355: /* component_generic_tail: component_generic_tail ";" component_generic  */
#line 1145 "grammar.y"
                                                   { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[0].node)); }
#line 5706 "grammar.tab.cpp"
    break;

  case 356: /* component_generic: opt_constant_word identifier_list ":" opt_in_mode subtype_ind opt_default_value  */
#line 1150 "grammar.y"
        { (yyval.node) = declare_objects((yyvsp[-4].node), KIND_GENERIC, (yyvsp[-2].code), (yyvsp[-1].node), (yyvsp[0].node), 0); }
#line 5712 "grammar.tab.cpp"
    break;

  case 357: /* group_template_declaration: GROUP identifier IS "(" entity_class_entry_list ")" ";"  */
#line 1155 "grammar.y"
        { declare_group_template((yyvsp[-5].text), (yyvsp[-2].entry)); free((yyvsp[-5].text)); (yyval.node) = nullptr; }
#line 5718 "grammar.tab.cpp"
    break;

  case 358: /* entity_class_entry_list: entity_class_entry entity_class_entry_tail  */
#line 1159 "grammar.y"
                                                 { (yyvsp[-1].entry)->next = (yyvsp[0].entry); (yyval.entry) = (yyvsp[-1].entry); }
#line 5724 "grammar.tab.cpp"
    break;

  case 359: /* entity_class_entry_tail: %empty  */
#line 1163 "grammar.y"
                                                { (yyval.entry) = nullptr; }
#line 5730 "grammar.tab.cpp"
    break;

  case 360: /* entity_class_entry_tail: "," entity_class_entry entity_class_entry_tail  */
#line 1164 "grammar.y"
                                                     { (yyvsp[-1].entry)->next = (yyvsp[0].entry); (yyval.entry) = (yyvsp[-1].entry); }
#line 5736 "grammar.tab.cpp"
    break;

  case 361: /* entity_class_entry: entity_class  */
#line 1168 "grammar.y"
                                                { (yyval.entry) = group_entry_new((yyvsp[0].code), 0); }
#line 5742 "grammar.tab.cpp"
    break;

  case 362: /* entity_class_entry: entity_class "<>"  */
#line 1169 "grammar.y"
                                                { (yyval.entry) = group_entry_new((yyvsp[-1].code), 1); }
#line 5748 "grammar.tab.cpp"
    break;

  case 363: /* group_declaration: GROUP identifier ":" identifier "(" group_constituent_list ")" ";"  */
#line 1174 "grammar.y"
        { declare_group((yyvsp[-6].text), node_from_name((yyvsp[-4].text)), (yyvsp[-2].node)); free((yyvsp[-6].text)); free((yyvsp[-4].text)); (yyval.node) = nullptr; }
#line 5754 "grammar.tab.cpp"
    break;

  case 364: /* group_constituent_list: group_constituent group_constituent_tail  */
#line 1178 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 5760 "grammar.tab.cpp"
    break;

  case 365: /* group_constituent_tail: %empty  */
#line 1182 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5766 "grammar.tab.cpp"
    break;

  case 366: /* group_constituent_tail: "," group_constituent group_constituent_tail  */
#line 1183 "grammar.y"
                                                   { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 5772 "grammar.tab.cpp"
    break;

  case 367: /* group_constituent: name  */
#line 1187 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 5778 "grammar.tab.cpp"
    break;

  case 368: /* group_constituent: character_literal  */
#line 1188 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 5784 "grammar.tab.cpp"
    break;

  case 369: /* attribute_spec: ATTRIBUTE attribute_designator OF entity_specification IS expression ";"  */
#line 1193 "grammar.y"
        {
            check_no_unit_names((yyvsp[-1].node));
            attribute_specification((yyvsp[-5].text), (yyvsp[-3].node), (yyvsp[-1].node));
            node_dispose((yyvsp[-3].node));
            node_dispose((yyvsp[-1].node));
            free((yyvsp[-5].text));
            (yyval.node) = nullptr;
        }
#line 5797 "grammar.tab.cpp"
    break;

  case 370: /* entity_specification: entity_designator_list ":" entity_class  */
#line 1204 "grammar.y"
                                                { (yyval.node) = entity_name_list((yyvsp[-2].node), (yyvsp[0].code)); }
#line 5803 "grammar.tab.cpp"
    break;

  case 371: /* entity_class: ENTITY  */
#line 1208 "grammar.y"
                                                { (yyval.code) = KIND_ENTITY; }
#line 5809 "grammar.tab.cpp"
    break;

  case 372: /* entity_class: ARCHITECTURE  */
#line 1209 "grammar.y"
                                                { (yyval.code) = KIND_ARCHITECTURE; }
#line 5815 "grammar.tab.cpp"
    break;

  case 373: /* entity_class: PACKAGE  */
#line 1210 "grammar.y"
                                                { (yyval.code) = KIND_PACKAGE; }
#line 5821 "grammar.tab.cpp"
    break;

  case 374: /* entity_class: FUNCTION  */
#line 1211 "grammar.y"
                                                { (yyval.code) = KIND_SUBPROGRAM; }
#line 5827 "grammar.tab.cpp"
    break;

  case 375: /* entity_class: PROCEDURE  */
#line 1212 "grammar.y"
                                                { (yyval.code) = KIND_SUBPROGRAM; }
#line 5833 "grammar.tab.cpp"
    break;

  case 376: /* entity_class: SUBTYPE  */
#line 1213 "grammar.y"
                                                { (yyval.code) = KIND_SUBTYPE; }
#line 5839 "grammar.tab.cpp"
    break;

  case 377: /* entity_class: CONSTANT  */
#line 1214 "grammar.y"
                                                { (yyval.code) = KIND_CONSTANT; }
#line 5845 "grammar.tab.cpp"
    break;

  case 378: /* entity_class: VARIABLE  */
#line 1215 "grammar.y"
                                                { (yyval.code) = KIND_VARIABLE; }
#line 5851 "grammar.tab.cpp"
    break;

  case 379: /* entity_class: SIGNAL  */
#line 1216 "grammar.y"
                                                { (yyval.code) = KIND_SIGNAL; }
#line 5857 "grammar.tab.cpp"
    break;

  case 380: /* entity_class: LABEL  */
#line 1217 "grammar.y"
                                                { (yyval.code) = KIND_LABEL; }
#line 5863 "grammar.tab.cpp"
    break;

  case 381: /* entity_class: TYPE  */
#line 1218 "grammar.y"
                                                { (yyval.code) = KIND_TYPE; }
#line 5869 "grammar.tab.cpp"
    break;

  case 382: /* entity_class: CONFIGURATION  */
#line 1219 "grammar.y"
                                                { (yyval.code) = KIND_CONFIGURATION; }
#line 5875 "grammar.tab.cpp"
    break;

  case 383: /* entity_class: COMPONENT  */
#line 1220 "grammar.y"
                                                { (yyval.code) = KIND_COMPONENT; }
#line 5881 "grammar.tab.cpp"
    break;

  case 384: /* entity_class: GROUP  */
#line 1221 "grammar.y"
                                                { (yyval.code) = KIND_GROUP; }
#line 5887 "grammar.tab.cpp"
    break;

  case 385: /* entity_class: LITERAL  */
#line 1222 "grammar.y"
                                                { (yyval.code) = KIND_ENUMERATION_LITERAL; }
#line 5893 "grammar.tab.cpp"
    break;

  case 386: /* entity_class: FILE_  */
#line 1223 "grammar.y"
                                                { (yyval.code) = TOK_FILE; }
#line 5899 "grammar.tab.cpp"
    break;

  case 387: /* entity_class: UNITS  */
#line 1224 "grammar.y"
                                                { (yyval.code) = CLASS_PHYSICAL; }
#line 5905 "grammar.tab.cpp"
    break;

  case 388: /* entity_designator_list: entity_designator entity_designator_tail  */
#line 1228 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 5911 "grammar.tab.cpp"
    break;

  case 389: /* entity_designator_list: OTHERS  */
#line 1229 "grammar.y"
                                                { (yyval.node) = node_new_at(KIND_OTHERS_CHOICE, nullptr); }
#line 5917 "grammar.tab.cpp"
    break;

  case 390: /* entity_designator_list: ALL  */
#line 1230 "grammar.y"
                                                { (yyval.node) = node_new_at(KIND_ALL_SUFFIX, nullptr); }
#line 5923 "grammar.tab.cpp"
    break;

  case 391: /* entity_designator_tail: %empty  */
#line 1234 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 5929 "grammar.tab.cpp"
    break;

  case 392: /* entity_designator_tail: entity_designator_tail "," entity_designator  */
#line 1235 "grammar.y"
                                                   { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[0].node)); }
#line 5935 "grammar.tab.cpp"
    break;

  case 393: /* entity_designator: entity_tag  */
#line 1239 "grammar.y"
                                                { (yyval.node) = resolve_signature((yyvsp[0].node), nullptr, 0); }
#line 5941 "grammar.tab.cpp"
    break;

  case 394: /* entity_designator: entity_tag signature  */
#line 1240 "grammar.y"
                                                { (yyval.node) = resolve_signature((yyvsp[-1].node), (yyvsp[0].node), 0); }
#line 5947 "grammar.tab.cpp"
    break;

  case 395: /* entity_tag: simple_name  */
#line 1244 "grammar.y"
                                                { (yyval.node) = node_from_name((yyvsp[0].text)); free((yyvsp[0].text)); }
#line 5953 "grammar.tab.cpp"
    break;

  case 396: /* entity_tag: operator_symbol  */
#line 1245 "grammar.y"
                                                { (yyval.node) = node_from_name((yyvsp[0].text)); free((yyvsp[0].text)); }
#line 5959 "grammar.tab.cpp"
    break;

  case 397: /* entity_tag: character_literal  */
#line 1246 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 5965 "grammar.tab.cpp"
    break;

  case 398: /* $@9: %empty  */
#line 1250 "grammar.y"
                                      { push_component_region((yyvsp[0].node)); }
#line 5971 "grammar.tab.cpp"
    break;

  case 399: /* configuration_specification: FOR instantiation_list ":" name $@9 binding_indication ";"  */
#line 1251 "grammar.y"
        { (yyval.node) = new_configuration_specification((yyvsp[-5].node), (yyvsp[-3].node), (yyvsp[-1].node), nullptr); }
#line 5977 "grammar.tab.cpp"
    break;

  case 401: /* instantiation_list: OTHERS  */
#line 1256 "grammar.y"
                                                { (yyval.node) = node_new_at(KIND_OTHERS_CHOICE, nullptr); }
#line 5983 "grammar.tab.cpp"
    break;

  case 402: /* instantiation_list: ALL  */
#line 1257 "grammar.y"
                                                { (yyval.node) = node_new_at(KIND_ALL_SUFFIX, nullptr); }
#line 5989 "grammar.tab.cpp"
    break;

  case 403: /* binding_indication: USE binding_entity_aspect opt_generic_map opt_port_map  */
#line 1262 "grammar.y"
        { set_binding_maps((yyvsp[-2].node), (yyvsp[-1].node), (yyvsp[0].node)); (yyval.node) = (yyvsp[-2].node); }
#line 5995 "grammar.tab.cpp"
    break;

  case 404: /* binding_entity_aspect: ENTITY name opt_architecture_name  */
#line 1266 "grammar.y"
                                                { (yyval.node) = entity_aspect((yyvsp[-1].node), (yyvsp[0].text), KIND_ENTITY); free((yyvsp[0].text)); }
#line 6001 "grammar.tab.cpp"
    break;

  case 405: /* binding_entity_aspect: CONFIGURATION IDENTIFIER  */
#line 1268 "grammar.y"
        { (yyval.node) = entity_aspect(node_from_name((yyvsp[0].text)), nullptr, KIND_CONFIGURATION); free((yyvsp[0].text)); }
#line 6007 "grammar.tab.cpp"
    break;

  case 406: /* binding_entity_aspect: CONFIGURATION selected_name_ref  */
#line 1269 "grammar.y"
                                                { (yyval.node) = entity_aspect((yyvsp[0].node), nullptr, KIND_CONFIGURATION); }
#line 6013 "grammar.tab.cpp"
    break;

  case 407: /* binding_entity_aspect: OPEN  */
#line 1270 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6019 "grammar.tab.cpp"
    break;

  case 408: /* opt_architecture_name: %empty  */
#line 1274 "grammar.y"
                                                { (yyval.text) = nullptr; }
#line 6025 "grammar.tab.cpp"
    break;

  case 409: /* opt_architecture_name: "(" simple_name ")"  */
#line 1275 "grammar.y"
                                                { (yyval.text) = (yyvsp[-1].text); }
#line 6031 "grammar.tab.cpp"
    break;

  case 410: /* element_association_tail: %empty  */
#line 1279 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6037 "grammar.tab.cpp"
    break;

  case 411: /* element_association_tail: element_association_tail "," element_association  */
#line 1280 "grammar.y"
                                                       { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[0].node)); }
#line 6043 "grammar.tab.cpp"
    break;

  case 412: /* disconnection_specification: DISCONNECT guarded_signal_specification AFTER expression ";"  */
#line 1285 "grammar.y"
        { node_dispose((yyvsp[-3].node)); node_dispose((yyvsp[-1].node)); (yyval.node) = nullptr; }
#line 6049 "grammar.tab.cpp"
    break;

  case 413: /* guarded_signal_specification: sensitivity_list ":" type_mark  */
#line 1291 "grammar.y"
                                                { node_dispose((yyvsp[0].node)); (yyval.node) = (yyvsp[-2].node); }
#line 6055 "grammar.tab.cpp"
    break;

  case 414: /* name: simple_name  */
#line 1295 "grammar.y"
                                                { (yyval.node) = node_from_name((yyvsp[0].text)); free((yyvsp[0].text)); }
#line 6061 "grammar.tab.cpp"
    break;

  case 417: /* name: operator_symbol  */
#line 1298 "grammar.y"
                                                { (yyval.node) = node_new_operator_name((yyvsp[0].text)); free((yyvsp[0].text)); }
#line 6067 "grammar.tab.cpp"
    break;

  case 420: /* simple_name: IDENTIFIER  */
#line 1307 "grammar.y"
                                                { (yyval.text) = (yyvsp[0].text); }
#line 6073 "grammar.tab.cpp"
    break;

  case 421: /* opt_simple_name: %empty  */
#line 1311 "grammar.y"
                                                { (yyval.text) = nullptr; }
#line 6079 "grammar.tab.cpp"
    break;

  case 423: /* selected_name_ref: prefix "." suffix  */
#line 1316 "grammar.y"
                                                { (yyval.node) = selected_name(node_new_binary((yyvsp[-2].node), KIND_SELECTED_NAME, (yyvsp[0].node))); }
#line 6085 "grammar.tab.cpp"
    break;

  case 424: /* suffix: simple_name  */
#line 1320 "grammar.y"
                                                { (yyval.node) = node_from_name((yyvsp[0].text)); free((yyvsp[0].text)); }
#line 6091 "grammar.tab.cpp"
    break;

  case 425: /* suffix: character_literal  */
#line 1321 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 6097 "grammar.tab.cpp"
    break;

  case 426: /* suffix: operator_symbol  */
#line 1322 "grammar.y"
                                                { (yyval.node) = node_new_operator_name((yyvsp[0].text)); free((yyvsp[0].text)); }
#line 6103 "grammar.tab.cpp"
    break;

  case 427: /* suffix: ALL  */
#line 1323 "grammar.y"
                                                { (yyval.node) = node_new_at(KIND_ALL_SUFFIX, nullptr); }
#line 6109 "grammar.tab.cpp"
    break;

  case 428: /* name_with_list: name aggregate  */
#line 1327 "grammar.y"
                                                { (yyval.node) = name_with_arguments((yyvsp[-1].node), (yyvsp[0].node)); }
#line 6115 "grammar.tab.cpp"
    break;

  case 429: /* attribute_reference: name "'" attribute_designator opt_attribute_argument  */
#line 1332 "grammar.y"
        { (yyval.node) = attribute_name(resolve_signature((yyvsp[-3].node), nullptr, 0), (yyvsp[-1].text), (yyvsp[0].node)); free((yyvsp[-1].text)); }
#line 6121 "grammar.tab.cpp"
    break;

  case 430: /* attribute_reference: name signature "'" attribute_designator opt_attribute_argument  */
#line 1334 "grammar.y"
        { (yyval.node) = attribute_name(resolve_signature((yyvsp[-4].node), (yyvsp[-3].node), 0), (yyvsp[-1].text), (yyvsp[0].node)); free((yyvsp[-1].text)); }
#line 6127 "grammar.tab.cpp"
    break;

  case 431: /* opt_attribute_argument: %empty  */
#line 1338 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6133 "grammar.tab.cpp"
    break;

  case 432: /* opt_attribute_argument: aggregate  */
#line 1339 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 6139 "grammar.tab.cpp"
    break;

  case 434: /* attribute_designator: RANGE  */
#line 1344 "grammar.y"
                                                { (yyval.text) = dup_string("range"); }
#line 6145 "grammar.tab.cpp"
    break;

  case 440: /* and_expression: relation AND relation  */
#line 1356 "grammar.y"
                                                { (yyval.node) = node_new_binary((yyvsp[-2].node), KIND_AND, (yyvsp[0].node)); }
#line 6151 "grammar.tab.cpp"
    break;

  case 441: /* and_expression: and_expression AND relation  */
#line 1357 "grammar.y"
                                                { (yyval.node) = node_new_binary((yyvsp[-2].node), KIND_AND, (yyvsp[0].node)); }
#line 6157 "grammar.tab.cpp"
    break;

  case 442: /* or_expression: relation OR relation  */
#line 1361 "grammar.y"
                                                { (yyval.node) = node_new_binary((yyvsp[-2].node), KIND_OR, (yyvsp[0].node)); }
#line 6163 "grammar.tab.cpp"
    break;

  case 443: /* or_expression: or_expression OR relation  */
#line 1362 "grammar.y"
                                                { (yyval.node) = node_new_binary((yyvsp[-2].node), KIND_OR, (yyvsp[0].node)); }
#line 6169 "grammar.tab.cpp"
    break;

  case 445: /* relation_or_nand_nor: relation NAND relation  */
#line 1367 "grammar.y"
                                                { (yyval.node) = node_new_binary((yyvsp[-2].node), KIND_NAND, (yyvsp[0].node)); }
#line 6175 "grammar.tab.cpp"
    break;

  case 446: /* relation_or_nand_nor: relation NOR relation  */
#line 1368 "grammar.y"
                                                { (yyval.node) = node_new_binary((yyvsp[-2].node), KIND_NOR, (yyvsp[0].node)); }
#line 6181 "grammar.tab.cpp"
    break;

  case 447: /* xor_expression: relation XOR relation  */
#line 1372 "grammar.y"
                                                { (yyval.node) = node_new_binary((yyvsp[-2].node), KIND_XOR, (yyvsp[0].node)); }
#line 6187 "grammar.tab.cpp"
    break;

  case 448: /* xor_expression: xor_expression XOR relation  */
#line 1373 "grammar.y"
                                                { (yyval.node) = node_new_binary((yyvsp[-2].node), KIND_XOR, (yyvsp[0].node)); }
#line 6193 "grammar.tab.cpp"
    break;

  case 449: /* xnor_expression: relation XNOR relation  */
#line 1377 "grammar.y"
                                                { (yyval.node) = node_new_binary((yyvsp[-2].node), KIND_XNOR, (yyvsp[0].node)); }
#line 6199 "grammar.tab.cpp"
    break;

  case 450: /* xnor_expression: xnor_expression XNOR relation  */
#line 1378 "grammar.y"
                                                { (yyval.node) = node_new_binary((yyvsp[-2].node), KIND_XNOR, (yyvsp[0].node)); }
#line 6205 "grammar.tab.cpp"
    break;

  case 451: /* relation: shift_expression opt_relational_tail  */
#line 1382 "grammar.y"
                                                { (yyval.node) = with_left((yyvsp[-1].node), (yyvsp[0].node)); }
#line 6211 "grammar.tab.cpp"
    break;

  case 452: /* opt_relational_tail: %empty  */
#line 1386 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6217 "grammar.tab.cpp"
    break;

  case 453: /* opt_relational_tail: relational_operator shift_expression  */
#line 1387 "grammar.y"
                                                { (yyval.node) = node_new_binary(nullptr, (yyvsp[-1].code), (yyvsp[0].node)); }
#line 6223 "grammar.tab.cpp"
    break;

  case 454: /* shift_expression: simple_expression opt_shift_tail  */
#line 1391 "grammar.y"
                                                { (yyval.node) = with_left((yyvsp[-1].node), (yyvsp[0].node)); }
#line 6229 "grammar.tab.cpp"
    break;

  case 455: /* opt_shift_tail: %empty  */
#line 1395 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6235 "grammar.tab.cpp"
    break;

  case 456: /* opt_shift_tail: shift_operator simple_expression  */
#line 1396 "grammar.y"
                                                { (yyval.node) = node_new_binary(nullptr, (yyvsp[-1].code), (yyvsp[0].node)); }
#line 6241 "grammar.tab.cpp"
    break;

  case 459: /* adding_terms: adding_terms multiplying_operator factor_term  */
#line 1405 "grammar.y"
                                                    { (yyval.node) = node_new_binary((yyvsp[-2].node), (yyvsp[-1].code), (yyvsp[0].node)); }
#line 6247 "grammar.tab.cpp"
    break;

  case 461: /* signed_adding_terms: sign adding_terms  */
#line 1410 "grammar.y"
                                                { (yyval.node) = node_new_unary((yyvsp[-1].code), (yyvsp[0].node)); }
#line 6253 "grammar.tab.cpp"
    break;

  case 462: /* signed_adding_terms: signed_adding_terms adding_operator adding_terms  */
#line 1411 "grammar.y"
                                                       { (yyval.node) = node_new_binary((yyvsp[-2].node), (yyvsp[-1].code), (yyvsp[0].node)); }
#line 6259 "grammar.tab.cpp"
    break;

  case 463: /* factor_term: primary opt_exponent  */
#line 1415 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node) ? node_new_binary((yyvsp[-1].node), TOK_POWER, (yyvsp[0].node)) : (yyvsp[-1].node); }
#line 6265 "grammar.tab.cpp"
    break;

  case 464: /* factor_term: ABS primary  */
#line 1416 "grammar.y"
                                                { (yyval.node) = node_new_unary(KIND_ABS, (yyvsp[0].node)); }
#line 6271 "grammar.tab.cpp"
    break;

  case 465: /* factor_term: NOT primary  */
#line 1417 "grammar.y"
                                                { (yyval.node) = node_new_unary(KIND_NOT, (yyvsp[0].node)); }
#line 6277 "grammar.tab.cpp"
    break;

  case 466: /* opt_exponent: %empty  */
#line 1421 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6283 "grammar.tab.cpp"
    break;

  case 467: /* opt_exponent: "**" primary  */
#line 1422 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 6289 "grammar.tab.cpp"
    break;

  case 471: /* primary: aggregate  */
#line 1429 "grammar.y"
                                                { (yyval.node) = aggregate_elements((yyvsp[0].node), 0); }
#line 6295 "grammar.tab.cpp"
    break;

  case 473: /* relational_operator: "="  */
#line 1434 "grammar.y"
                                                { (yyval.code) = TOK_EQ; }
#line 6301 "grammar.tab.cpp"
    break;

  case 474: /* relational_operator: "/="  */
#line 1435 "grammar.y"
                                                { (yyval.code) = TOK_NE; }
#line 6307 "grammar.tab.cpp"
    break;

  case 475: /* relational_operator: "<"  */
#line 1436 "grammar.y"
                                                { (yyval.code) = TOK_LT; }
#line 6313 "grammar.tab.cpp"
    break;

  case 476: /* relational_operator: "<="  */
#line 1437 "grammar.y"
                                                { (yyval.code) = TOK_LE; }
#line 6319 "grammar.tab.cpp"
    break;

  case 477: /* relational_operator: ">"  */
#line 1438 "grammar.y"
                                                { (yyval.code) = TOK_GT; }
#line 6325 "grammar.tab.cpp"
    break;

  case 478: /* relational_operator: ">="  */
#line 1439 "grammar.y"
                                                { (yyval.code) = TOK_GE; }
#line 6331 "grammar.tab.cpp"
    break;

  case 479: /* shift_operator: SLL  */
#line 1443 "grammar.y"
                                                { (yyval.code) = TOK_SLL; }
#line 6337 "grammar.tab.cpp"
    break;

  case 480: /* shift_operator: SRL  */
#line 1444 "grammar.y"
                                                { (yyval.code) = TOK_SRL; }
#line 6343 "grammar.tab.cpp"
    break;

  case 481: /* shift_operator: SLA  */
#line 1445 "grammar.y"
                                                { (yyval.code) = TOK_SLA; }
#line 6349 "grammar.tab.cpp"
    break;

  case 482: /* shift_operator: SRA  */
#line 1446 "grammar.y"
                                                { (yyval.code) = TOK_SRA; }
#line 6355 "grammar.tab.cpp"
    break;

  case 483: /* shift_operator: ROL  */
#line 1447 "grammar.y"
                                                { (yyval.code) = TOK_ROL; }
#line 6361 "grammar.tab.cpp"
    break;

  case 484: /* shift_operator: ROR  */
#line 1448 "grammar.y"
                                                { (yyval.code) = TOK_ROR; }
#line 6367 "grammar.tab.cpp"
    break;

  case 485: /* adding_operator: "+"  */
#line 1452 "grammar.y"
                                                { (yyval.code) = TOK_PLUS; }
#line 6373 "grammar.tab.cpp"
    break;

  case 486: /* adding_operator: "-"  */
#line 1453 "grammar.y"
                                                { (yyval.code) = TOK_MINUS; }
#line 6379 "grammar.tab.cpp"
    break;

  case 487: /* adding_operator: "&"  */
#line 1454 "grammar.y"
                                                { (yyval.code) = TOK_AMPERSAND; }
#line 6385 "grammar.tab.cpp"
    break;

  case 488: /* sign: "+"  */
#line 1458 "grammar.y"
                                                { (yyval.code) = KIND_UPLUS; }
#line 6391 "grammar.tab.cpp"
    break;

  case 489: /* sign: "-"  */
#line 1459 "grammar.y"
                                                { (yyval.code) = KIND_UMINUS; }
#line 6397 "grammar.tab.cpp"
    break;

  case 490: /* multiplying_operator: "*"  */
#line 1463 "grammar.y"
                                                { (yyval.code) = TOK_STAR; }
#line 6403 "grammar.tab.cpp"
    break;

  case 491: /* multiplying_operator: "/"  */
#line 1464 "grammar.y"
                                                { (yyval.code) = TOK_SLASH; }
#line 6409 "grammar.tab.cpp"
    break;

  case 492: /* multiplying_operator: MOD  */
#line 1465 "grammar.y"
                                                { (yyval.code) = KIND_MOD; }
#line 6415 "grammar.tab.cpp"
    break;

  case 493: /* multiplying_operator: REM  */
#line 1466 "grammar.y"
                                                { (yyval.code) = KIND_REM; }
#line 6421 "grammar.tab.cpp"
    break;

  case 496: /* literal: STRING_LITERAL  */
#line 1472 "grammar.y"
                                                { (yyval.node) = literal_node((yyvsp[0].text), "string", "string"); free((yyvsp[0].text)); }
#line 6427 "grammar.tab.cpp"
    break;

  case 497: /* literal: BIT_STRING_B  */
#line 1473 "grammar.y"
                                                { (yyval.node) = literal_node((yyvsp[0].text), "2", "bit_vector"); free((yyvsp[0].text)); }
#line 6433 "grammar.tab.cpp"
    break;

  case 498: /* literal: BIT_STRING_O  */
#line 1474 "grammar.y"
                                                { (yyval.node) = literal_node((yyvsp[0].text), "8", "bit_vector"); free((yyvsp[0].text)); }
#line 6439 "grammar.tab.cpp"
    break;

  case 499: /* literal: BIT_STRING_X  */
#line 1475 "grammar.y"
                                                { (yyval.node) = literal_node((yyvsp[0].text), "16", "bit_vector"); free((yyvsp[0].text)); }
#line 6445 "grammar.tab.cpp"
    break;

  case 500: /* literal: NULL_  */
#line 1476 "grammar.y"
                                                { (yyval.node) = node_new_at(KIND_TRISTATE, nullptr); }
#line 6451 "grammar.tab.cpp"
    break;

  case 502: /* numeric_literal: abstract_literal name  */
#line 1481 "grammar.y"
                                                { (yyval.node) = physical_literal((yyvsp[-1].node), (yyvsp[0].node)); }
#line 6457 "grammar.tab.cpp"
    break;

  case 503: /* aggregate: "(" element_association element_association_tail ")"  */
#line 1485 "grammar.y"
                                                           { (yyval.node) = new_aggregate((yyvsp[-2].node), (yyvsp[-1].node)); }
#line 6463 "grammar.tab.cpp"
    break;

  case 505: /* element_association: choice choice_tail "=>" expression  */
#line 1490 "grammar.y"
                                                { (yyval.node) = node_new_binary(node_append((yyvsp[-3].node), (yyvsp[-2].node)), TOK_ARROW, (yyvsp[0].node)); }
#line 6469 "grammar.tab.cpp"
    break;

  case 506: /* element_association: simple_expression direction simple_expression  */
#line 1491 "grammar.y"
                                                    { (yyval.node) = node_new_range((yyvsp[-2].node), (yyvsp[-1].code), (yyvsp[0].node)); }
#line 6475 "grammar.tab.cpp"
    break;

  case 507: /* element_association: name range_constraint  */
#line 1492 "grammar.y"
                                                { (yyval.node) = range_with_type_mark((yyvsp[-1].node), (yyvsp[0].node), 0); node_dispose((yyvsp[-1].node)); }
#line 6481 "grammar.tab.cpp"
    break;

  case 508: /* choices: choice choice_tail  */
#line 1496 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); check_no_unit_names((yyval.node)); }
#line 6487 "grammar.tab.cpp"
    break;

  case 509: /* choice_tail: %empty  */
#line 1500 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6493 "grammar.tab.cpp"
    break;

  case 510: /* choice_tail: choice_tail "|" choice  */
#line 1501 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[0].node)); }
#line 6499 "grammar.tab.cpp"
    break;

  case 511: /* choice_tail: choice_tail "!" choice  */
#line 1502 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[0].node)); }
#line 6505 "grammar.tab.cpp"
    break;

  case 513: /* choice: simple_expression direction simple_expression  */
#line 1507 "grammar.y"
                                                    { (yyval.node) = node_new_range((yyvsp[-2].node), (yyvsp[-1].code), (yyvsp[0].node)); }
#line 6511 "grammar.tab.cpp"
    break;

  case 514: /* choice: name range_constraint  */
#line 1508 "grammar.y"
                                                { (yyval.node) = range_with_type_mark((yyvsp[-1].node), (yyvsp[0].node), 0); node_dispose((yyvsp[-1].node)); }
#line 6517 "grammar.tab.cpp"
    break;

  case 515: /* choice: OTHERS  */
#line 1509 "grammar.y"
                                                { (yyval.node) = node_new_at(KIND_OTHERS_CHOICE, nullptr); }
#line 6523 "grammar.tab.cpp"
    break;

  case 516: /* qualified_expression: name "'" aggregate  */
#line 1514 "grammar.y"
        { (yyval.node) = node_new_binary((yyvsp[-2].node), KIND_QUALIFIED_EXPRESSION, aggregate_elements((yyvsp[0].node), 0)); }
#line 6529 "grammar.tab.cpp"
    break;

  case 517: /* allocator: NEW qualified_expression  */
#line 1518 "grammar.y"
                                                { vhdl_error(520, (yyvsp[0].node)); (yyval.node) = (yyvsp[0].node); }
#line 6535 "grammar.tab.cpp"
    break;

  case 518: /* allocator: NEW name  */
#line 1519 "grammar.y"
                                                { vhdl_error(520, (yyvsp[0].node)); (yyval.node) = (yyvsp[0].node); }
#line 6541 "grammar.tab.cpp"
    break;

  case 520: /* sequential_statements: %empty  */
#line 1529 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6547 "grammar.tab.cpp"
    break;

  case 521: /* sequential_statements: sequential_statement sequential_statements  */
#line 1530 "grammar.y"
                                                 { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 6553 "grammar.tab.cpp"
    break;

  case 535: /* wait_statement: opt_label WAIT opt_sensitivity_clause opt_condition_clause opt_timeout_clause ";"  */
#line 1551 "grammar.y"
        { free((yyvsp[-5].text)); (yyval.node) = new_wait_statement((yyvsp[-3].node), (yyvsp[-2].node)); }
#line 6559 "grammar.tab.cpp"
    break;

  case 536: /* opt_label: %empty  */
#line 1555 "grammar.y"
                                                { (yyval.text) = nullptr; }
#line 6565 "grammar.tab.cpp"
    break;

  case 537: /* opt_label: label_colon  */
#line 1556 "grammar.y"
                                                { (yyval.text) = (yyvsp[0].text); }
#line 6571 "grammar.tab.cpp"
    break;

  case 538: /* opt_sensitivity_clause: %empty  */
#line 1560 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6577 "grammar.tab.cpp"
    break;

  case 540: /* opt_condition_clause: %empty  */
#line 1565 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6583 "grammar.tab.cpp"
    break;

  case 542: /* opt_timeout_clause: %empty  */
#line 1570 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6589 "grammar.tab.cpp"
    break;

  case 543: /* opt_timeout_clause: timeout_clause  */
#line 1571 "grammar.y"
                                                { node_dispose((yyvsp[0].node)); (yyval.node) = nullptr; }
#line 6595 "grammar.tab.cpp"
    break;

  case 544: /* sensitivity_clause: ON sensitivity_list  */
#line 1575 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 6601 "grammar.tab.cpp"
    break;

  case 545: /* condition_clause: UNTIL expression  */
#line 1579 "grammar.y"
                                                { check_no_unit_names((yyvsp[0].node)); (yyval.node) = (yyvsp[0].node); }
#line 6607 "grammar.tab.cpp"
    break;

  case 546: /* timeout_clause: FOR expression  */
#line 1583 "grammar.y"
                                                { check_no_unit_names((yyvsp[0].node)); (yyval.node) = (yyvsp[0].node); }
#line 6613 "grammar.tab.cpp"
    break;

  case 547: /* sensitivity_list: name sensitivity_tail  */
#line 1587 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 6619 "grammar.tab.cpp"
    break;

  case 548: /* sensitivity_list: OTHERS  */
#line 1588 "grammar.y"
                                                { (yyval.node) = node_new_at(KIND_OTHERS_CHOICE, nullptr); }
#line 6625 "grammar.tab.cpp"
    break;

  case 549: /* sensitivity_list: ALL  */
#line 1589 "grammar.y"
                                                { (yyval.node) = node_new_at(KIND_ALL_SUFFIX, nullptr); }
#line 6631 "grammar.tab.cpp"
    break;

  case 550: /* sensitivity_tail: %empty  */
#line 1593 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6637 "grammar.tab.cpp"
    break;

  case 551: /* sensitivity_tail: sensitivity_tail "," name  */
#line 1594 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[0].node)); }
#line 6643 "grammar.tab.cpp"
    break;

  case 552: /* assertion_statement: opt_label assertion_clause  */
#line 1598 "grammar.y"
                                                { free((yyvsp[-1].text)); (yyval.node) = (yyvsp[0].node); }
#line 6649 "grammar.tab.cpp"
    break;

  case 553: /* assertion_clause: ASSERT expression opt_report opt_severity ";"  */
#line 1603 "grammar.y"
        { check_no_unit_names((yyvsp[-3].node)); (yyval.node) = node_new_assertion((yyvsp[-3].node), (yyvsp[-2].node), (yyvsp[-1].node)); }
#line 6655 "grammar.tab.cpp"
    break;

  case 554: /* opt_report: %empty  */
#line 1607 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6661 "grammar.tab.cpp"
    break;

  case 555: /* opt_report: REPORT expression  */
#line 1608 "grammar.y"
                                                { check_no_unit_names((yyvsp[0].node)); (yyval.node) = (yyvsp[0].node); }
#line 6667 "grammar.tab.cpp"
    break;

  case 556: /* opt_severity: %empty  */
#line 1612 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6673 "grammar.tab.cpp"
    break;

  case 557: /* opt_severity: SEVERITY expression  */
#line 1613 "grammar.y"
                                                { check_no_unit_names((yyvsp[0].node)); (yyval.node) = (yyvsp[0].node); }
#line 6679 "grammar.tab.cpp"
    break;

  case 558: /* report_statement: opt_label REPORT expression opt_severity ";"  */
#line 1618 "grammar.y"
        { free((yyvsp[-4].text)); check_no_unit_names((yyvsp[-2].node)); (yyval.node) = node_new_assertion(nullptr, (yyvsp[-2].node), (yyvsp[-1].node)); }
#line 6685 "grammar.tab.cpp"
    break;

  case 559: /* signal_assignment_statement: label_colon signal_assignment  */
#line 1622 "grammar.y"
                                                { free((yyvsp[-1].text)); (yyval.node) = (yyvsp[0].node); }
#line 6691 "grammar.tab.cpp"
    break;

  case 561: /* signal_assignment: target "<=" opt_delay_mechanism waveform ";"  */
#line 1627 "grammar.y"
                                                   { (yyval.node) = new_signal_assignment((yyvsp[-4].node), (yyvsp[-1].node)); }
#line 6697 "grammar.tab.cpp"
    break;

  case 563: /* target: aggregate  */
#line 1632 "grammar.y"
                                                { (yyval.node) = aggregate_elements((yyvsp[0].node), 0); }
#line 6703 "grammar.tab.cpp"
    break;

  case 567: /* opt_delay_mechanism: REJECT expression INERTIAL  */
#line 1639 "grammar.y"
                                                { node_dispose((yyvsp[-1].node)); }
#line 6709 "grammar.tab.cpp"
    break;

  case 568: /* waveform: waveform_element waveform_tail  */
#line 1644 "grammar.y"
        {
            if ((yyvsp[0].node)) {
                vhdl_error(521, (yyvsp[0].node));
                node_dispose((yyvsp[0].node));
            }
            (yyval.node) = (yyvsp[-1].node);
        }
#line 6721 "grammar.tab.cpp"
    break;

  case 569: /* waveform: UNAFFECTED  */
#line 1651 "grammar.y"
                                                { (yyval.node) = node_new_at(KIND_UNAFFECTED, nullptr); }
#line 6727 "grammar.tab.cpp"
    break;

  case 570: /* waveform_tail: %empty  */
#line 1655 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6733 "grammar.tab.cpp"
    break;

  case 571: /* waveform_tail: "," waveform_element waveform_tail  */
#line 1656 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 6739 "grammar.tab.cpp"
    break;

  case 572: /* waveform_element: expression opt_after  */
#line 1660 "grammar.y"
                                                { node_dispose((yyvsp[0].node)); check_no_unit_names((yyvsp[-1].node)); (yyval.node) = (yyvsp[-1].node); }
#line 6745 "grammar.tab.cpp"
    break;

  case 573: /* opt_after: %empty  */
#line 1664 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6751 "grammar.tab.cpp"
    break;

  case 574: /* opt_after: AFTER expression  */
#line 1665 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 6757 "grammar.tab.cpp"
    break;

  case 575: /* variable_assignment_statement: label_colon variable_assignment  */
#line 1669 "grammar.y"
                                                { free((yyvsp[-1].text)); (yyval.node) = (yyvsp[0].node); }
#line 6763 "grammar.tab.cpp"
    break;

  case 577: /* variable_assignment: target ":=" expression ";"  */
#line 1675 "grammar.y"
        { check_no_unit_names((yyvsp[-3].node)); check_no_unit_names((yyvsp[-1].node)); (yyval.node) = new_variable_assignment((yyvsp[-3].node), (yyvsp[-1].node)); }
#line 6769 "grammar.tab.cpp"
    break;

  case 578: /* procedure_call_stmt: label_colon procedure_call  */
#line 1679 "grammar.y"
                                                { free((yyvsp[-1].text)); (yyval.node) = (yyvsp[0].node); }
#line 6775 "grammar.tab.cpp"
    break;

  case 580: /* procedure_call: name ";"  */
#line 1684 "grammar.y"
                                                { (yyval.node) = procedure_call_statement((yyvsp[-1].node)); }
#line 6781 "grammar.tab.cpp"
    break;

  case 581: /* if_statement: opt_label IF condition THEN sequence_of_statements elsif_parts opt_else_part END IF opt_end_label ";"  */
#line 1689 "grammar.y"
        { check_end_name((yyvsp[-10].text), (yyvsp[-1].text), KIND_IF_STATEMENT); (yyval.node) = new_if_statement((yyvsp[-8].node), (yyvsp[-6].node), (yyvsp[-5].node), (yyvsp[-4].node)); }
#line 6787 "grammar.tab.cpp"
    break;

  case 582: /* elsif_parts: %empty  */
#line 1693 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6793 "grammar.tab.cpp"
    break;

  case 583: /* elsif_parts: ELSIF condition THEN sequence_of_statements elsif_parts  */
#line 1695 "grammar.y"
        { (yyval.node) = new_if_statement((yyvsp[-3].node), (yyvsp[-1].node), (yyvsp[0].node), nullptr); }
#line 6799 "grammar.tab.cpp"
    break;

  case 584: /* opt_else_part: %empty  */
#line 1699 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6805 "grammar.tab.cpp"
    break;

  case 585: /* opt_else_part: ELSE sequence_of_statements  */
#line 1700 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 6811 "grammar.tab.cpp"
    break;

  case 586: /* case_statement: opt_label CASE expression IS case_alternative case_alternatives END CASE opt_end_label ";"  */
#line 1705 "grammar.y"
        {
            check_no_unit_names((yyvsp[-7].node));
            check_end_name((yyvsp[-9].text), (yyvsp[-1].text), KIND_CASE_STATEMENT);
            (yyval.node) = new_case_statement((yyvsp[-7].node), node_append((yyvsp[-5].node), (yyvsp[-4].node)), nullptr);
        }
#line 6821 "grammar.tab.cpp"
    break;

  case 587: /* case_alternatives: %empty  */
#line 1713 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6827 "grammar.tab.cpp"
    break;

  case 588: /* case_alternatives: case_alternatives case_alternative  */
#line 1714 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 6833 "grammar.tab.cpp"
    break;

  case 589: /* case_alternative: WHEN choices "=>" sequence_of_statements  */
#line 1718 "grammar.y"
                                                { (yyval.node) = new_case_alternative((yyvsp[-2].node), (yyvsp[0].node)); }
#line 6839 "grammar.tab.cpp"
    break;

  case 590: /* $@10: %empty  */
#line 1722 "grammar.y"
                  { node_dispose(new_label((yyvsp[0].text), nullptr, KIND_FOR_LOOP)); }
#line 6845 "grammar.tab.cpp"
    break;

  case 591: /* loop_statement: label_colon $@10 loop_body  */
#line 1723 "grammar.y"
        { free((yyvsp[-2].text)); (yyval.node) = (yyvsp[0].node); }
#line 6851 "grammar.tab.cpp"
    break;

  case 592: /* $@11: %empty  */
#line 1724 "grammar.y"
      { node_dispose(new_label(nullptr, nullptr, KIND_FOR_LOOP)); }
#line 6857 "grammar.tab.cpp"
    break;

  case 593: /* loop_statement: $@11 loop_body  */
#line 1725 "grammar.y"
        { (yyval.node) = (yyvsp[0].node); }
#line 6863 "grammar.tab.cpp"
    break;

  case 594: /* loop_body: opt_iteration_scheme LOOP sequence_of_statements END LOOP opt_end_label ";"  */
#line 1730 "grammar.y"
        { (yyval.node) = new_loop_statement((yyvsp[-6].node), (yyvsp[-4].node), 1, (yyvsp[-1].text)); }
#line 6869 "grammar.tab.cpp"
    break;

  case 595: /* opt_iteration_scheme: %empty  */
#line 1734 "grammar.y"
                                                { open_label_region(); (yyval.node) = nullptr; }
#line 6875 "grammar.tab.cpp"
    break;

  case 597: /* iteration_scheme: WHILE condition  */
#line 1739 "grammar.y"
                                                { open_label_region(); (yyval.node) = (yyvsp[0].node); }
#line 6881 "grammar.tab.cpp"
    break;

  case 598: /* iteration_scheme: FOR loop_parameter_specification  */
#line 1740 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 6887 "grammar.tab.cpp"
    break;

  case 599: /* opt_end_label: %empty  */
#line 1744 "grammar.y"
                                                { (yyval.text) = nullptr; }
#line 6893 "grammar.tab.cpp"
    break;

  case 601: /* loop_parameter_specification: identifier IN discrete_range  */
#line 1749 "grammar.y"
                                                { (yyval.node) = declare_loop_parameter((yyvsp[-2].text), KIND_LOOP_PARAMETER, (yyvsp[0].node)); }
#line 6899 "grammar.tab.cpp"
    break;

  case 602: /* next_statement: opt_label NEXT opt_end_label opt_when_condition ";"  */
#line 1754 "grammar.y"
        { free((yyvsp[-4].text)); (yyval.node) = new_next_statement((yyvsp[-2].text), (yyvsp[-1].node)); }
#line 6905 "grammar.tab.cpp"
    break;

  case 603: /* opt_when_condition: %empty  */
#line 1758 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6911 "grammar.tab.cpp"
    break;

  case 604: /* opt_when_condition: WHEN condition  */
#line 1759 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 6917 "grammar.tab.cpp"
    break;

  case 605: /* exit_statement: opt_label EXIT opt_end_label opt_when_condition ";"  */
#line 1764 "grammar.y"
        { free((yyvsp[-4].text)); (yyval.node) = new_exit_statement((yyvsp[-2].text), (yyvsp[-1].node), 1); }
#line 6923 "grammar.tab.cpp"
    break;

  case 606: /* return_statement: opt_label RETURN opt_return_expression ";"  */
#line 1769 "grammar.y"
        { free((yyvsp[-3].text)); check_no_unit_names((yyvsp[-1].node)); (yyval.node) = new_return_statement((yyvsp[-1].node)); }
#line 6929 "grammar.tab.cpp"
    break;

  case 607: /* opt_return_expression: %empty  */
#line 1773 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6935 "grammar.tab.cpp"
    break;

  case 609: /* null_statement: opt_label NULL_ ";"  */
#line 1778 "grammar.y"
                                                { free((yyvsp[-2].text)); (yyval.node) = nullptr; }
#line 6941 "grammar.tab.cpp"
    break;

  case 611: /* concurrent_statements: %empty  */
#line 1788 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6947 "grammar.tab.cpp"
    break;

  case 612: /* concurrent_statements: concurrent_statement concurrent_statements  */
#line 1789 "grammar.y"
                                                 { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 6953 "grammar.tab.cpp"
    break;

  case 620: /* $@12: %empty  */
#line 1803 "grammar.y"
                                  { begin_block_statement((yyvsp[-2].text), (yyvsp[0].node)); }
#line 6959 "grammar.tab.cpp"
    break;

  case 621: /* block_statement: label_colon BLOCK opt_guard $@12 opt_is opt_block_generics opt_block_ports block_declarative_part BEGIN_ concurrent_statement_part END BLOCK opt_end_label ";"  */
#line 1806 "grammar.y"
        { (yyval.node) = new_block_statement((yyvsp[-13].text), (yyvsp[-11].node), (yyvsp[-8].node), (yyvsp[-7].node), (yyvsp[-6].node), (yyvsp[-4].node), (yyvsp[-1].text)); }
#line 6965 "grammar.tab.cpp"
    break;

  case 622: /* opt_guard: %empty  */
#line 1810 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6971 "grammar.tab.cpp"
    break;

  case 624: /* guard_expression: "(" expression ")"  */
#line 1815 "grammar.y"
                                                { check_no_unit_names((yyvsp[-1].node)); (yyval.node) = (yyvsp[-1].node); }
#line 6977 "grammar.tab.cpp"
    break;

  case 625: /* opt_block_generics: %empty  */
#line 1819 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6983 "grammar.tab.cpp"
    break;

  case 626: /* opt_block_generics: generic_clause opt_block_generic_map  */
#line 1820 "grammar.y"
                                                { (yyval.node) = node_new_binary((yyvsp[-1].node), KIND_AND, (yyvsp[0].node)); }
#line 6989 "grammar.tab.cpp"
    break;

  case 627: /* opt_block_generic_map: %empty  */
#line 1824 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 6995 "grammar.tab.cpp"
    break;

  case 629: /* opt_block_ports: %empty  */
#line 1829 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 7001 "grammar.tab.cpp"
    break;

  case 630: /* opt_block_ports: port_clause opt_block_port_map  */
#line 1830 "grammar.y"
                                                { (yyval.node) = node_new_binary((yyvsp[-1].node), KIND_AND, (yyvsp[0].node)); }
#line 7007 "grammar.tab.cpp"
    break;

  case 631: /* opt_block_port_map: %empty  */
#line 1834 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 7013 "grammar.tab.cpp"
    break;

  case 634: /* $@13: %empty  */
#line 1843 "grammar.y"
                  { set_process_label((yyvsp[0].text)); }
#line 7019 "grammar.tab.cpp"
    break;

  case 635: /* process_statement: label_colon $@13 process_body  */
#line 1844 "grammar.y"
        { label_concurrent_statement((yyvsp[0].node), (yyvsp[-2].text)); free((yyvsp[-2].text)); (yyval.node) = (yyvsp[0].node); }
#line 7025 "grammar.tab.cpp"
    break;

  case 636: /* process_statement: process_body  */
#line 1845 "grammar.y"
                                                { label_concurrent_statement((yyvsp[0].node), nullptr); (yyval.node) = (yyvsp[0].node); }
#line 7031 "grammar.tab.cpp"
    break;

  case 637: /* $@14: %empty  */
#line 1849 "grammar.y"
                                                      { begin_process(); }
#line 7037 "grammar.tab.cpp"
    break;

  case 638: /* process_body: POSPONED PROCESS opt_process_sensitivity opt_is $@14 process_declarative_part BEGIN_ sequence_of_statements END POSPONED PROCESS opt_end_label ";"  */
#line 1851 "grammar.y"
        {
            check_unfinished_declarations(current_scope());
            scope_pop();
            (yyval.node) = node_new_process((yyvsp[-10].node), (yyvsp[-7].node), (yyvsp[-5].node), 1, (yyvsp[-1].text));
            free((yyvsp[-1].text));
        }
#line 7048 "grammar.tab.cpp"
    break;

  case 639: /* $@15: %empty  */
#line 1857 "grammar.y"
                                             { begin_process(); }
#line 7054 "grammar.tab.cpp"
    break;

  case 640: /* process_body: PROCESS opt_process_sensitivity opt_is $@15 process_declarative_part BEGIN_ sequence_of_statements END PROCESS opt_end_label ";"  */
#line 1859 "grammar.y"
        {
            check_unfinished_declarations(current_scope());
            scope_pop();
            (yyval.node) = node_new_process((yyvsp[-9].node), (yyvsp[-6].node), (yyvsp[-4].node), 1, (yyvsp[-1].text));
            free((yyvsp[-1].text));
        }
#line 7065 "grammar.tab.cpp"
    break;

  case 641: /* opt_process_sensitivity: %empty  */
#line 1868 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 7071 "grammar.tab.cpp"
    break;

  case 643: /* process_sensitivity: "(" sensitivity_list ")"  */
#line 1873 "grammar.y"
                                                { (yyval.node) = (yyvsp[-1].node); }
#line 7077 "grammar.tab.cpp"
    break;

  case 645: /* process_declarative_items: %empty  */
#line 1881 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 7083 "grammar.tab.cpp"
    break;

  case 646: /* process_declarative_items: process_declarative_items process_declarative_item  */
#line 1882 "grammar.y"
                                                         { (yyval.node) = node_append((yyvsp[-1].node), (yyvsp[0].node)); }
#line 7089 "grammar.tab.cpp"
    break;

  case 660: /* concurrent_procedure_call: label_colon concurrent_procedure_call_body  */
#line 1902 "grammar.y"
                                                 { (yyval.node) = new_labelled_statement((yyvsp[-1].text), (yyvsp[0].node)); free((yyvsp[-1].text)); }
#line 7095 "grammar.tab.cpp"
    break;

  case 661: /* concurrent_procedure_call: concurrent_procedure_call_body  */
#line 1903 "grammar.y"
                                                { (yyval.node) = new_labelled_statement(nullptr, (yyvsp[0].node)); }
#line 7101 "grammar.tab.cpp"
    break;

  case 662: /* concurrent_procedure_call_body: POSPONED procedure_call  */
#line 1907 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 7107 "grammar.tab.cpp"
    break;

  case 664: /* concurrent_assertion: label_colon concurrent_assertion_body  */
#line 1912 "grammar.y"
                                                { free((yyvsp[-1].text)); (yyval.node) = (yyvsp[0].node); }
#line 7113 "grammar.tab.cpp"
    break;

  case 666: /* concurrent_assertion_body: POSPONED assertion_clause  */
#line 1917 "grammar.y"
                                                { if ((yyvsp[0].node)) set_assert_concurrent((yyvsp[0].node), 1); (yyval.node) = (yyvsp[0].node); }
#line 7119 "grammar.tab.cpp"
    break;

  case 667: /* concurrent_assertion_body: assertion_clause  */
#line 1918 "grammar.y"
                                                { if ((yyvsp[0].node)) set_assert_concurrent((yyvsp[0].node), 1); (yyval.node) = (yyvsp[0].node); }
#line 7125 "grammar.tab.cpp"
    break;

  case 668: /* concurrent_signal_assignment: label_colon conditional_signal_assignment  */
#line 1922 "grammar.y"
                                                { (yyval.node) = relabel_statement((yyvsp[-1].text), (yyvsp[0].node)); free((yyvsp[-1].text)); }
#line 7131 "grammar.tab.cpp"
    break;

  case 670: /* concurrent_signal_assignment: label_colon selected_signal_assignment  */
#line 1924 "grammar.y"
                                                { (yyval.node) = relabel_statement((yyvsp[-1].text), (yyvsp[0].node)); free((yyvsp[-1].text)); }
#line 7137 "grammar.tab.cpp"
    break;

  case 672: /* conditional_signal_assignment: POSPONED target "<=" assignment_options conditional_waveforms waveform opt_when_condition ";"  */
#line 1930 "grammar.y"
        { (yyval.node) = concurrent_conditional_assignment((yyvsp[-6].node), (yyvsp[-4].code), (yyvsp[-3].node), (yyvsp[-2].node), (yyvsp[-1].node)); }
#line 7143 "grammar.tab.cpp"
    break;

  case 673: /* conditional_signal_assignment: target "<=" assignment_options conditional_waveforms waveform opt_when_condition ";"  */
#line 1932 "grammar.y"
        { (yyval.node) = concurrent_conditional_assignment((yyvsp[-6].node), (yyvsp[-4].code), (yyvsp[-3].node), (yyvsp[-2].node), (yyvsp[-1].node)); }
#line 7149 "grammar.tab.cpp"
    break;

  case 674: /* conditional_waveforms: %empty  */
#line 1936 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 7155 "grammar.tab.cpp"
    break;

  case 675: /* conditional_waveforms: conditional_waveforms waveform WHEN expression ELSE  */
#line 1938 "grammar.y"
        { (yyval.node) = node_append((yyvsp[-4].node), node_new_binary((yyvsp[-3].node), KIND_AND, (yyvsp[-1].node))); }
#line 7161 "grammar.tab.cpp"
    break;

  case 676: /* selected_signal_assignment: POSPONED WITH expression SELECT target "<=" assignment_options waveform WHEN choices selected_waveforms ";"  */
#line 1943 "grammar.y"
        { (yyval.node) = concurrent_selected_assignment((yyvsp[-9].node), (yyvsp[-7].node), (yyvsp[-5].code), (yyvsp[-4].node), (yyvsp[-2].node), (yyvsp[-1].node)); }
#line 7167 "grammar.tab.cpp"
    break;

  case 677: /* selected_signal_assignment: WITH expression SELECT target "<=" assignment_options waveform WHEN choices selected_waveforms ";"  */
#line 1945 "grammar.y"
        { (yyval.node) = concurrent_selected_assignment((yyvsp[-9].node), (yyvsp[-7].node), (yyvsp[-5].code), (yyvsp[-4].node), (yyvsp[-2].node), (yyvsp[-1].node)); }
#line 7173 "grammar.tab.cpp"
    break;

  case 678: /* selected_waveforms: %empty  */
#line 1949 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 7179 "grammar.tab.cpp"
    break;

  case 679: /* selected_waveforms: selected_waveforms "," waveform WHEN choices  */
#line 1951 "grammar.y"
        { (yyval.node) = node_append((yyvsp[-4].node), node_new_binary((yyvsp[-2].node), KIND_AND, (yyvsp[0].node))); }
#line 7185 "grammar.tab.cpp"
    break;

  case 680: /* assignment_options: opt_guarded opt_delay_mechanism  */
#line 1955 "grammar.y"
                                                { (yyval.code) = (yyvsp[-1].code); }
#line 7191 "grammar.tab.cpp"
    break;

  case 681: /* opt_guarded: %empty  */
#line 1959 "grammar.y"
                                                { (yyval.code) = 0; }
#line 7197 "grammar.tab.cpp"
    break;

  case 682: /* opt_guarded: GUARDED  */
#line 1960 "grammar.y"
                                                { (yyval.code) = TOK_GUARDED; }
#line 7203 "grammar.tab.cpp"
    break;

  case 683: /* component_instantiation: label_colon instantiated_unit opt_generic_map opt_port_map ";"  */
#line 1965 "grammar.y"
        { (yyval.node) = new_instance((yyvsp[-4].text), (yyvsp[-3].node), (yyvsp[-2].node), (yyvsp[-1].node)); free((yyvsp[-4].text)); }
#line 7209 "grammar.tab.cpp"
    break;

  case 684: /* instantiated_unit: name  */
#line 1969 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 7215 "grammar.tab.cpp"
    break;

  case 685: /* instantiated_unit: COMPONENT name  */
#line 1970 "grammar.y"
                                                { (yyval.node) = (yyvsp[0].node); }
#line 7221 "grammar.tab.cpp"
    break;

  case 686: /* instantiated_unit: CONFIGURATION name  */
#line 1971 "grammar.y"
                                                { (yyval.node) = entity_aspect((yyvsp[0].node), nullptr, KIND_CONFIGURATION); }
#line 7227 "grammar.tab.cpp"
    break;

  case 687: /* instantiated_unit: ENTITY name opt_architecture_name  */
#line 1972 "grammar.y"
                                                { (yyval.node) = entity_aspect((yyvsp[-1].node), (yyvsp[0].text), KIND_ENTITY); free((yyvsp[0].text)); }
#line 7233 "grammar.tab.cpp"
    break;

  case 688: /* opt_port_map: %empty  */
#line 1976 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 7239 "grammar.tab.cpp"
    break;

  case 690: /* port_map_aspect: PORT MAP "(" association_list ")"  */
#line 1981 "grammar.y"
                                                { (yyval.node) = (yyvsp[-1].node); }
#line 7245 "grammar.tab.cpp"
    break;

  case 691: /* opt_generic_map: %empty  */
#line 1985 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 7251 "grammar.tab.cpp"
    break;

  case 693: /* generic_map_aspect: GENERIC MAP "(" association_list ")"  */
#line 1990 "grammar.y"
                                                { (yyval.node) = (yyvsp[-1].node); }
#line 7257 "grammar.tab.cpp"
    break;

  case 694: /* generate_statement: generate_label generation_scheme GENERATE opt_generate_declarations concurrent_statement_part END GENERATE opt_end_label ";"  */
#line 1996 "grammar.y"
        { (yyval.node) = end_generate_statement((yyvsp[-7].node), (yyvsp[-5].node), (yyvsp[-4].node), (yyvsp[-8].node), (yyvsp[-1].text)); }
#line 7263 "grammar.tab.cpp"
    break;

  case 695: /* opt_generate_declarations: %empty  */
#line 2000 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 7269 "grammar.tab.cpp"
    break;

  case 696: /* opt_generate_declarations: block_declarative_part BEGIN_  */
#line 2001 "grammar.y"
                                                { (yyval.node) = (yyvsp[-1].node); }
#line 7275 "grammar.tab.cpp"
    break;

  case 697: /* generate_label: label_colon  */
#line 2005 "grammar.y"
                                                { (yyval.node) = new_label((yyvsp[0].text), nullptr, KIND_FOR_LOOP); free((yyvsp[0].text)); }
#line 7281 "grammar.tab.cpp"
    break;

  case 698: /* generation_scheme: FOR generate_parameter_specification  */
#line 2009 "grammar.y"
                                                { (yyval.node) = new_loop_statement((yyvsp[0].node), nullptr, 0, nullptr); }
#line 7287 "grammar.tab.cpp"
    break;

  case 699: /* generation_scheme: IF condition  */
#line 2010 "grammar.y"
                                                { scope_push(); (yyval.node) = new_if_statement((yyvsp[0].node), nullptr, nullptr, nullptr); }
#line 7293 "grammar.tab.cpp"
    break;

  case 700: /* generate_parameter_specification: identifier IN discrete_range  */
#line 2014 "grammar.y"
                                                { (yyval.node) = declare_loop_parameter((yyvsp[-2].text), KIND_GENERATE_PARAMETER, (yyvsp[0].node)); }
#line 7299 "grammar.tab.cpp"
    break;

  case 701: /* condition: expression  */
#line 2018 "grammar.y"
                                                { check_no_unit_names((yyvsp[0].node)); (yyval.node) = (yyvsp[0].node); }
#line 7305 "grammar.tab.cpp"
    break;

  case 702: /* label_colon: label ":"  */
#line 2022 "grammar.y"
                                                { (yyval.text) = (yyvsp[-1].text); }
#line 7311 "grammar.tab.cpp"
    break;

  case 704: /* use_clause_decl: USE selected_name_ref selected_name_tail ";"  */
#line 2030 "grammar.y"
                                                   { (yyval.node) = use_clauses(node_append((yyvsp[-2].node), (yyvsp[-1].node))); }
#line 7317 "grammar.tab.cpp"
    break;

  case 705: /* selected_name_tail: %empty  */
#line 2034 "grammar.y"
                                                { (yyval.node) = nullptr; }
#line 7323 "grammar.tab.cpp"
    break;

  case 706: /* selected_name_tail: selected_name_tail "," selected_name_ref  */
#line 2035 "grammar.y"
                                                { (yyval.node) = node_append((yyvsp[-2].node), (yyvsp[0].node)); }
#line 7329 "grammar.tab.cpp"
    break;


#line 7333 "grammar.tab.cpp"

      default: break;
    }
  /* User semantic actions sometimes alter yychar, and that requires
     that yytoken be updated with the new translation.  We take the
     approach of translating immediately before every use of yytoken.
     One alternative is translating here after every semantic action,
     but that translation would be missed if the semantic action invokes
     YYABORT, YYACCEPT, or YYERROR immediately after altering yychar or
     if it invokes YYBACKUP.  In the case of YYABORT or YYACCEPT, an
     incorrect destructor might then be invoked immediately.  In the
     case of YYERROR or YYBACKUP, subsequent parser actions might lead
     to an incorrect destructor call or verbose syntax error message
     before the lookahead is translated.  */
  YY_SYMBOL_PRINT ("-> $$ =", YY_CAST (yysymbol_kind_t, yyr1[yyn]), &yyval, &yyloc);

  YYPOPSTACK (yylen);
  yylen = 0;

  *++yyvsp = yyval;

  /* Now 'shift' the result of the reduction.  Determine what state
     that goes to, based on the state we popped back to and the rule
     number reduced by.  */
  {
    const int yylhs = yyr1[yyn] - YYNTOKENS;
    const int yyi = yypgoto[yylhs] + *yyssp;
    yystate = (0 <= yyi && yyi <= YYLAST && yycheck[yyi] == *yyssp
               ? yytable[yyi]
               : yydefgoto[yylhs]);
  }

  goto yynewstate;


/*--------------------------------------.
| yyerrlab -- here on detecting error.  |
`--------------------------------------*/
yyerrlab:
  /* Make sure we have latest lookahead translation.  See comments at
     user semantic actions for why this is necessary.  */
  yytoken = yychar == YYEMPTY ? YYSYMBOL_YYEMPTY : YYTRANSLATE (yychar);
  /* If not already recovering from an error, report this error.  */
  if (!yyerrstatus)
    {
      ++yynerrs;
      yyerror (error, YY_("syntax error"));
    }

  if (yyerrstatus == 3)
    {
      /* If just tried and failed to reuse lookahead token after an
         error, discard it.  */

      if (yychar <= YYEOF)
        {
          /* Return failure if at end of input.  */
          if (yychar == YYEOF)
            YYABORT;
        }
      else
        {
          yydestruct ("Error: discarding",
                      yytoken, &yylval, error);
          yychar = YYEMPTY;
        }
    }

  /* Else will try to reuse lookahead token after shifting the error
     token.  */
  goto yyerrlab1;


/*---------------------------------------------------.
| yyerrorlab -- error raised explicitly by YYERROR.  |
`---------------------------------------------------*/
yyerrorlab:
  /* Pacify compilers when the user code never invokes YYERROR and the
     label yyerrorlab therefore never appears in user code.  */
  if (0)
    YYERROR;
  ++yynerrs;

  /* Do not reclaim the symbols of the rule whose action triggered
     this YYERROR.  */
  YYPOPSTACK (yylen);
  yylen = 0;
  YY_STACK_PRINT (yyss, yyssp);
  yystate = *yyssp;
  goto yyerrlab1;


/*-------------------------------------------------------------.
| yyerrlab1 -- common code for both syntax error and YYERROR.  |
`-------------------------------------------------------------*/
yyerrlab1:
  yyerrstatus = 3;      /* Each real token shifted decrements this.  */

  /* Pop stack until we find a state that shifts the error token.  */
  for (;;)
    {
      yyn = yypact[yystate];
      if (!yypact_value_is_default (yyn))
        {
          yyn += YYSYMBOL_YYerror;
          if (0 <= yyn && yyn <= YYLAST && yycheck[yyn] == YYSYMBOL_YYerror)
            {
              yyn = yytable[yyn];
              if (0 < yyn)
                break;
            }
        }

      /* Pop the current state because it cannot handle the error token.  */
      if (yyssp == yyss)
        YYABORT;


      yydestruct ("Error: popping",
                  YY_ACCESSING_SYMBOL (yystate), yyvsp, error);
      YYPOPSTACK (1);
      yystate = *yyssp;
      YY_STACK_PRINT (yyss, yyssp);
    }

  YY_IGNORE_MAYBE_UNINITIALIZED_BEGIN
  *++yyvsp = yylval;
  YY_IGNORE_MAYBE_UNINITIALIZED_END


  /* Shift the error token.  */
  YY_SYMBOL_PRINT ("Shifting", YY_ACCESSING_SYMBOL (yyn), yyvsp, yylsp);

  yystate = yyn;
  goto yynewstate;


/*-------------------------------------.
| yyacceptlab -- YYACCEPT comes here.  |
`-------------------------------------*/
yyacceptlab:
  yyresult = 0;
  goto yyreturnlab;


/*-----------------------------------.
| yyabortlab -- YYABORT comes here.  |
`-----------------------------------*/
yyabortlab:
  yyresult = 1;
  goto yyreturnlab;


/*-----------------------------------------------------------.
| yyexhaustedlab -- YYNOMEM (memory exhaustion) comes here.  |
`-----------------------------------------------------------*/
yyexhaustedlab:
  yyerror (error, YY_("memory exhausted"));
  yyresult = 2;
  goto yyreturnlab;


/*----------------------------------------------------------.
| yyreturnlab -- parsing is finished, clean up and return.  |
`----------------------------------------------------------*/
yyreturnlab:
  if (yychar != YYEMPTY)
    {
      /* Make sure we have latest lookahead translation.  See comments at
         user semantic actions for why this is necessary.  */
      yytoken = YYTRANSLATE (yychar);
      yydestruct ("Cleanup: discarding lookahead",
                  yytoken, &yylval, error);
    }
  /* Do not reclaim the symbols of the rule whose action triggered
     this YYABORT or YYACCEPT.  */
  YYPOPSTACK (yylen);
  YY_STACK_PRINT (yyss, yyssp);
  while (yyssp != yyss)
    {
      yydestruct ("Cleanup: popping",
                  YY_ACCESSING_SYMBOL (+*yyssp), yyvsp, error);
      YYPOPSTACK (1);
    }
#ifndef yyoverflow
  if (yyss != yyssa)
    YYSTACK_FREE (yyss);
#endif

  return yyresult;
}

#line 2038 "grammar.y"


int vhdl_parse()
{
    parse_error_t error;
    int result = yyparse(&error);
    if (error.seen)
        report_parse_error(error.text.c_str());
    return result;
}
